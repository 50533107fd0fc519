/*
 * Fixes the exact text that follows the tonic's letter in the chord label, comparing the suffix
 * for a selection with a written caption, blanks included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChordSymbol.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

TEST(ChordSymbolSuffix, BlanksAndMarksAsTheLabelShowsThem) {
  // The sharp belongs to the suffix, so tonic 2 starts with "#" and two blanks where tonic 1 has
  // nothing. The mode can change the text, as sus2 in major against sus4 in the other two, or
  // leave it alone, as with aug. A major triad has no mark of its own but still yields one blank.
  const std::vector<std::pair<ChordSelection, std::string>> cases = {
      {{1, Major, Triad}, " "},
      {{2, Minor, Seventh}, "#  m 7 "},
      {{7, Major, Augmented}, "#  aug "},
      {{7, Minor, Augmented}, "#  aug "},
      {{7, Dominant, Augmented}, "#  aug "},
      {{3, Minor, Sus}, "sus4 "},
      {{3, Major, Sus}, "sus2 "},
      {{11, Minor, MajorSeventh}, "#  m/maj 7 "},
      {{1, Major, MajorSeventh}, "maj 7 "},
      {{1, Major, Ninth}, "maj9 "},
      {{1, Minor, Ninth}, "m 9 "},
      {{1, Dominant, Ninth}, "9 "},
      {{1, Major, Eleventh}, "maj11 "},
      {{1, Dominant, Thirteenth}, "13 "},
      {{1, Minor, Triad}, "m  "},
      // The dominant mode builds the minor chords for the types it does not offer,
      // and writes their minor mark.
      {{1, Dominant, Triad}, "m  "},
      {{2, Dominant, Sixth}, "#  m 6 "},
      {{1, Dominant, SixNine}, "m 6/9 "},
      {{1, Minor, Sixth}, "m 6 "},
      {{1, Major, SixNine}, "6/9 "},
      {{1, Minor, Diminished}, "dim "},
      {{9, Major, Fifth}, "#  5 "},
      {{1, Dominant, Sus}, "sus4 "},
      {{4, Dominant, MajorSeventh}, "#  m/maj 7 "},
  };
  for (const auto& [selection, caption] : cases) {
    EXPECT_EQ(ChordSymbolSuffix(selection), caption)
        << "tonic " << int{selection.Tonic} << " mode " << static_cast<int>(selection.ChordMode)
        << " type " << static_cast<int>(selection.ChordType);
  }
}

}  // namespace
}  // namespace velmora
