/*
 * Puts a finished chord check into words, naming only the strings that are missing or wrong.
 */
#include "CheckText.h"

namespace velmora::listen {

std::string_view HearingName(StringHearing hearing) {
  switch (hearing) {
    case StringHearing::Ok:
      return "ok";
    case StringHearing::Missing:
      return "missing";
    case StringHearing::Wrong:
      return "wrong";
    // Leaves the switch for the final return, which also gives every path a value.
    case StringHearing::Muted:
      break;
  }
  return "muted";
}

std::string VerdictText(const ChordCheckResult& result, int stringCount) {
  if (!result.strumHeard) {
    return "Аккорд не слышен";
  }
  std::string text;
  const auto add = [&text](const std::string& part) { text += text.empty() ? part : "; " + part; };
  // The second bound keeps the index within the per-string results if stringCount is too large.
  for (int s = 1; s <= stringCount && s <= kMaxStrings; ++s) {
    const StringCheck& check = result.strings[s];
    const std::string string = "Струна " + std::to_string(s);
    const auto name = [](int key) { return std::string(NoteName(NoteOfKey(key))); };
    switch (check.hearing) {
      case StringHearing::Missing:
        add(string + ": не слышно " + name(check.expected));
        break;
      case StringHearing::Wrong:
        // An expected key of 0 marks a muted string, which has no note to name.
        if (check.expected == 0) {
          add(string + " звучит, хотя заглушена");
        } else {
          add(string + ": не слышно " + name(check.expected) + ", звучит " + name(check.heard));
        }
        break;
      case StringHearing::Ok:
      case StringHearing::Muted:
        break;
    }
  }
  // No parts means each string was Ok or Muted, so a properly silent string counts as correct.
  return text.empty() ? "Все струны звучат верно" : text;
}

}  // namespace velmora::listen
