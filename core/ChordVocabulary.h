// The chord vocabulary: the modes and the chord types the selection buttons
// offer, one row per type with everything the program builds, writes and shows
// for it. The formulas, the chord symbol, the type buttons and the mode buttons
// all read these rows; a new chord type is one new row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "IntervalSet.h"

namespace velmora {

// The mode codes, as the mode buttons' tags carry them.
enum class ChordModeCode : std::uint8_t { Major = 1, Minor = 2, Dominant = 3 };

// The chord type codes, as the type buttons' tags carry them. Codes 4, 6 and 8
// belong to no button and have no row.
enum class ChordTypeCode : std::uint8_t {
  Triad = 1,
  Seventh = 2,
  Sixth = 3,
  Sus = 5,
  MajorSeventh = 7,
  SixNine = 9,
  Ninth = 10,
  Eleventh = 11,
  Thirteenth = 12,
  Augmented = 13,
  Diminished = 14,
  Fifth = 15,
};

// One value per mode, in the order mode 1, 2, 3.
template <typename T>
using PerMode = std::array<T, 3>;

// Where a mode's value stands in a PerMode. A code other than 1 and 2 reads as
// mode 3, so a mode outside the buttons never indexes past the end.
constexpr std::size_t ModeIndex(ChordModeCode mode) {
  return mode == ChordModeCode::Major ? 0 : mode == ChordModeCode::Minor ? 1 : 2;
}

// The mode buttons' own captions.
inline constexpr PerMode<std::string_view> kModeCaptions = {"Мажор", "Минор", "Доминант"};

struct ChordTypeRow {
  ChordTypeCode type{};
  std::string_view name{};  // in English, for the chart tool's help

  // The formulas: the intervals above the root, which the chord's notes follow root first.
  IntervalSet major{};     // mode 1
  IntervalSet minor{};     // modes 2 and 3
  IntervalSet dominant{};  // when not empty, mode 3 builds this instead of the minor formula
  // The formula's second note (the suspended second or fourth) may sound on one string only.
  bool susNoteExclusive = false;

  // What the chord symbol writes after the tonic's letter and its sharp, by mode.
  PerMode<std::string_view> symbol{};

  // The type button: its caption at start and its tooltip.
  std::string_view caption{};
  std::string_view hint{};
  // The caption once a mode button has been clicked, by that mode; empty: the
  // caption never changes.
  PerMode<std::string_view> captionAfterMode{};

  // The two mode buttons while this type is chosen.
  std::string_view majCaption = kModeCaptions[0];
  std::string_view minCaption = kModeCaptions[1];
  // False when every mode builds the same chord: both buttons are then disabled.
  bool modesEnabled = true;
  // The dominant mode's button is shown.
  bool dominantOffered = false;

  [[nodiscard]] constexpr IntervalSet Formula(ChordModeCode mode) const {
    if (mode == ChordModeCode::Major) {
      return major;
    }
    return mode == ChordModeCode::Dominant && !dominant.empty() ? dominant : minor;
  }
  [[nodiscard]] constexpr std::string_view Symbol(ChordModeCode mode) const {
    return symbol[ModeIndex(mode)];
  }
};

// Every chord type, by rising code (the order of the type codes, not of the buttons on the panel).
std::span<const ChordTypeRow> ChordTypes();

// The row of a type; nullptr for a code without one.
const ChordTypeRow* FindChordType(ChordTypeCode type);

// A mode or a type given as a number (a button's tag, a command-line value);
// nothing for a number that names none.
std::optional<ChordModeCode> ChordModeFromCode(int code);
std::optional<ChordTypeCode> ChordTypeFromCode(int code);
bool IsChordType(int code);

}  // namespace velmora
