/*
 * Turns recorded user actions into readable text, so that a person can repeat a failing sequence
 * by hand. DescribeAll numbers the actions and calls Describe for each, which chooses a wording by
 * kind and passes the dialog kinds to their own helpers. The functions only read the action and
 * touch no window.
 */
#include "UserAction.h"

#include <array>
#include <string_view>
#include <utility>

namespace velmora::random_use {

namespace {

// The captions of the menu items, so that a failing sequence reads as the user saw it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kMenuCaptions = {{
    {"N5", "Настройки грифа"},
    {"N7", "Ставить бас в тонику"},
    {"B1", "Обозначать Си буквой …"},
    {"N9Six", "Шестиструнная"},
    {"N10Seven", "Семиструнная"},
    {"N11AutoSnd", "Автоматически"},
    {"N12UserSnd", "По требованию"},
    {"N14Together", "Щипок"},
    {"N15Pereb", "Перебор"},
    {"NNeylon", "Нейлон"},
    {"NSteel", "Сталь"},
}};

// Returns an empty view for a name that is not in the table; Describe then writes the object name
// alone, without the quotation marks.
std::string_view MenuCaption(std::string_view name) {
  for (const auto& [item, caption] : kMenuCaptions) {
    if (item == name) {
      return caption;
    }
  }
  return {};
}

std::string_view CloseText(DialogClose close) {
  switch (close) {
    case DialogClose::OkButton:
      return "the OK button";
    case DialogClose::CancelButton:
      return "«Отмена»";
    case DialogClose::EscapeKey:
      return "Escape";
    case DialogClose::EnterKey:
      return "Enter";
  }
  return "?";
}

// The parts follow the order in which the session performs them. With leftRight 0, the key 7 and
// the default closes it reads: fretboard dialog: first fret «Слева»; count field keys '7'; closed
// by the OK button (if still open: «Отмена»).
std::string DescribeDialog(const DialogSteps& d) {
  std::string text = "fretboard dialog:";
  if (d.leftRight >= 0) {
    text += d.leftRight == 0 ? " first fret «Слева»;" : " first fret «Справа»;";
  }
  if (d.upDown >= 0) {
    text += d.upDown == 0 ? " first string «Сверху»;" : " first string «Снизу»;";
  }
  // A click without keys is written too, as "keys none", because it still changes where later keys
  // go.
  if (d.clickCountField || !d.keys.empty()) {
    text += d.clickCountField ? " count field clicked, keys" : " count field keys";
    if (d.keys.empty()) {
      text += " none";
    }
    for (const FieldKey& key : d.keys) {
      text += ' ';
      text += Describe(key);
    }
    text += ';';
  }
  if (d.untickSave) {
    text += " save box unticked;";
  }
  text += " closed by ";
  text += CloseText(d.close);
  text += " (if still open: ";
  text += CloseText(d.closeAgain);
  text += ')';
  return text;
}

std::string DescribeAbout(const AboutSteps& a) {
  std::string text = "About box:";
  if (a.mailLink) {
    text += " mail link clicked;";
  }
  if (a.homeLink) {
    text += " home page link clicked;";
  }
  text += " closed by ";
  text += CloseText(a.close);
  return text;
}

}  // namespace

// `ch` decides: when it is set, `special` is ignored, just as when the key is played.
std::string Describe(const FieldKey& key) {
  if (key.ch != 0) {
    return std::string{'\'', key.ch, '\''};
  }
  switch (key.special) {
    case FieldKey::Special::Backspace:
      return "[Backspace]";
    case FieldKey::Special::Delete:
      return "[Delete]";
    case FieldKey::Special::Home:
      return "[Home]";
    case FieldKey::Special::End:
      return "[End]";
    case FieldKey::Special::Left:
      return "[Left]";
    case FieldKey::Special::Right:
      return "[Right]";
    case FieldKey::Special::Up:
      return "[Up]";
    case FieldKey::Special::Down:
      return "[Down]";
    case FieldKey::Special::None:
      break;
  }
  return "[?]";
}

// Only the fields belonging to the kind are read, so leftovers in the others do not show.
std::string Describe(const UserAction& action) {
  switch (action.kind) {
    case ActionKind::Click:
      return "click " + action.target;
    case ActionKind::DoubleClick:
      return "double click " + action.target;
    case ActionKind::MenuItem: {
      std::string text = "menu " + action.target;
      if (const std::string_view caption = MenuCaption(action.target); !caption.empty()) {
        text += " «";
        text += caption;
        text += "»";
      }
      return text;
    }
    case ActionKind::FretboardDialog:
      return DescribeDialog(action.dialog);
    case ActionKind::AboutBox:
      return DescribeAbout(action.about);
    case ActionKind::Pause:
      return "pause (queued events run)";
  }
  return "?";
}

std::string DescribeAll(const std::vector<UserAction>& actions) {
  std::string text;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    text += "  " + std::to_string(i + 1) + ". " + Describe(actions[i]) + "\n";
  }
  return text;
}

}  // namespace velmora::random_use
