// What a person can do to the program, one step at a time, written down so fully
// that the step can be done again on a fresh window and read back as a sentence.
#pragma once

#include <string>
#include <vector>

namespace velmora::random_use {

enum class ActionKind {
  Click,            // a click on a control of the main window, sent to the control itself
  DoubleClick,      // a double click at the centre of a control, through the window
  MenuItem,         // a menu item chosen
  FretboardDialog,  // "Настройки грифа": the dialog, what is done in it, how it is closed
  AboutBox,         // "О программе": the box, its links, how it is closed
  Pause,            // the hand rests: the window paints and the queued events run
};

// How a dialog is left.
enum class DialogClose { OkButton, CancelButton, EscapeKey, EnterKey };

// One key pressed in the fretboard dialog's count field: a character (`ch` not 0)
// or one of the editing keys.
struct FieldKey {
  enum class Special { None, Backspace, Delete, Home, End, Left, Right, Up, Down };
  char ch = 0;
  Special special = Special::None;

  friend bool operator==(const FieldKey&, const FieldKey&) = default;
};

struct DialogSteps {
  int leftRight = -1;  // radio of "Первый лад" to click: 0 "Слева", 1 "Справа", -1 none
  int upDown = -1;  // radio of "Первая струна": 0 "Сверху", 1 "Снизу", -1 none
  bool clickCountField = false;  // the field is clicked before the keys, placing the cursor
  std::vector<FieldKey> keys;    // typed into the count field
  bool untickSave = false;  // "Сохранить текущие установки" unticked before closing
  DialogClose close = DialogClose::OkButton;
  // When the count is no number the dialog stays open; it is then left this way
  // (Cancel or Escape).
  DialogClose closeAgain = DialogClose::CancelButton;

  friend bool operator==(const DialogSteps&, const DialogSteps&) = default;
};

struct AboutSteps {
  bool mailLink = false;                      // the mail address is clicked
  bool homeLink = false;                      // the home page is clicked
  DialogClose close = DialogClose::OkButton;  // never Cancel: the box has only OK

  friend bool operator==(const AboutSteps&, const AboutSteps&) = default;
};

struct UserAction {
  ActionKind kind = ActionKind::Pause;
  std::string target;  // object name of the control or the menu item
  DialogSteps dialog;  // FretboardDialog only
  AboutSteps about;    // AboutBox only

  friend bool operator==(const UserAction&, const UserAction&) = default;
};

// "click ButRe", "double click v3", "menu N10Seven", "fretboard dialog: ...".
[[nodiscard]] std::string Describe(const UserAction& action);
[[nodiscard]] std::string Describe(const FieldKey& key);

// The list as numbered lines, one action a line.
[[nodiscard]] std::string DescribeAll(const std::vector<UserAction>& actions);

}  // namespace velmora::random_use
