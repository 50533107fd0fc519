/*
 * Looks up note names and tonic letters in fixed tables, giving an empty view for numbers outside
 * 1..12.
 */
#include "Notes.h"

namespace velmora {

namespace {
constexpr std::array<std::string_view, 13> kNames = {
    "", "До", "До#", "Ре", "Ре#", "Ми", "Фа", "Фа#", "Соль", "Соль#", "Ля", "Ля#", "Си"};
// Indexed by tonic - 1, so До# (2) reads "C"; the last slot stays empty because the letter of Си
// depends on the setting.
constexpr std::array<std::string_view, 12> kLetters = {"C", "C", "D", "D", "E", "F",
                                                       "F", "G", "G", "A", "A"};
}  // namespace

std::string_view NoteName(NoteNumber note) {
  return note >= 1 && note <= 12 ? kNames[note] : std::string_view{};
}

std::string_view SiLetterText(SiLetter letter) {
  return letter == SiLetter::B ? "B" : "H";
}

std::string_view TonicLetter(NoteNumber tonic, SiLetter si) {
  if (tonic == 12) {
    return SiLetterText(si);
  }
  return tonic >= 1 && tonic <= 11 ? kLetters[tonic - 1] : std::string_view{};
}

}  // namespace velmora
