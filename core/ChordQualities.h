// The chord qualities that naming knows: a row per quality with its code, its
// intervals above the root, which of them may be absent, the symbol written after
// the root's letter, and whether the program itself builds it. The program's own
// qualities are read from the chord vocabulary, so the naming and the type buttons
// cannot drift apart; the others are the chords a guitarist meets besides them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ChordVocabulary.h"
#include "IntervalSet.h"

namespace velmora {

// Where a quality comes from when the program builds it: a type row and a mode.
struct OwnChord {
  ChordTypeCode type{};
  ChordModeCode mode{};
};

struct ChordQualityRow {
  std::string_view code;  // "maj", "m7", "dim7", "m7b5": what the chart tool writes
  // The fullest form, the root first; the ninth, eleventh and thirteenth an octave up.
  IntervalSet intervals;
  // The intervals a fingering may leave out and still be this chord.
  IntervalSet mayBeAbsent;
  // What follows the root's letter and its sharp, as one word: "m7", "maj7", "m7(b5)".
  std::string symbol;
  // The program's own chord: its formula is `intervals` without the fuller form's additions.
  std::optional<OwnChord> own;

  // How altered the chord is: its lowered or raised fifths, ninths and elevenths.
  [[nodiscard]] int Alterations() const;
  [[nodiscard]] bool Own() const { return own.has_value(); }
};

// Every quality: the program's own first, in the order of the type rows and the
// modes, then the others.
std::span<const ChordQualityRow> ChordQualities();

// The row of a code; nullptr for a code no row has.
const ChordQualityRow* FindQuality(std::string_view code);

// The quality of the chord a selection builds (the dominant mode builds the minor
// chords for the types without a dominant formula); nullptr for a type without a row.
const ChordQualityRow* QualityOf(ChordTypeCode type, ChordModeCode mode);

}  // namespace velmora
