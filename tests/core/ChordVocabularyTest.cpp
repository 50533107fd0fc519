/*
 * Checks the building blocks that chords are made of: sets of intervals, the codes of types and
 * modes, and the formula each type has in each mode. The set tests come first, since formulas are
 * compared as sets. The last test covers which mode buttons accept a click once a chord type has
 * set them up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ChordVocabulary.h"
#include "core/SelectionButtons.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

// Copies a set into a vector, so that its reading order is compared along with its contents.
std::vector<int> Semitones(IntervalSet set) {
  return {set.begin(), set.end()};
}

TEST(IntervalSet, ReadsInRisingOrderWhateverTheOrderWritten) {
  const IntervalSet set = {interval::kThirteenth, interval::kRoot, interval::kMajorThird};
  EXPECT_EQ(Semitones(set), (std::vector<int>{0, 4, 21}));
  EXPECT_EQ(set.size(), 3);
  EXPECT_TRUE(set.Contains(21));
  EXPECT_FALSE(set.Contains(9));
}

TEST(IntervalSet, FoldsTheSecondOctaveOntoTheFirst) {
  const IntervalSet ninth = {interval::kRoot, interval::kMajorThird, interval::kNinth};
  // The ninth, 14, folds to 2 and therefore moves ahead of the third, 4.
  EXPECT_EQ(Semitones(ninth.PitchClasses()), (std::vector<int>{0, 2, 4}));
  const IntervalSet doubled = {interval::kFourth, interval::kEleventh};
  EXPECT_EQ(doubled.PitchClasses().size(), 1) << "the fourth and the eleventh are one note";
}

TEST(IntervalSet, IgnoresIntervalsOutsideTwoOctaves) {
  // A set holds 0 to 23. Both -1 and 24 fall just outside and are dropped without an error,
  // leaving 7 alone.
  IntervalSet set = {-1, 24, 7};
  EXPECT_EQ(Semitones(set), (std::vector<int>{7}));
  set.Remove(7);
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.Contains(-1));
}

TEST(ChordVocabulary, TheButtonsCodesAreTheTypesAndNoOthers) {
  std::vector<int> types;
  // The range runs past the highest type, 15, and below the lowest, 1, so that the gaps and both
  // ends are tried.
  for (int code = -1; code <= 16; ++code) {
    if (IsChordType(code)) {
      types.push_back(code);
      EXPECT_EQ(static_cast<int>(FindChordType(*ChordTypeFromCode(code))->type), code);
    }
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(FindChordType(static_cast<ChordTypeCode>(4)), nullptr);
  EXPECT_EQ(ChordModeFromCode(0), std::nullopt);
  EXPECT_EQ(ChordModeFromCode(3), Dominant);
  EXPECT_EQ(ChordModeFromCode(4), std::nullopt);
}

TEST(ChordVocabulary, ModeThreeReplacesTheMinorFormulaOnlyWhereTheRowSaysSo) {
  const ChordTypeRow& ninth = *FindChordType(Ninth);
  // The dominant ninth is built without its fifth: 7 is missing between 4 and 10.
  EXPECT_EQ(Semitones(ninth.Formula(Dominant)), (std::vector<int>{0, 4, 10, 14}));
  const ChordTypeRow& triad = *FindChordType(Triad);
  EXPECT_EQ(triad.Formula(Dominant), triad.Formula(Minor));
  EXPECT_EQ(triad.Formula(static_cast<ChordModeCode>(7)), triad.Formula(Minor))
      << "a mode outside the buttons builds as the minor mode does";
}

TEST(ModeButtonClickable, HiddenAndDisabledButtonsIgnoreClicks) {
  struct Case {
    ChordTypeCode type;
    bool major;
    bool minor;
    bool dominant;
  };
  const std::vector<Case> cases = {
      {Triad, true, true, false},
      {Ninth, true, true, true},
      {Augmented, false, false, false},
  };
  for (const auto& c : cases) {
    ModeButtons buttons;
    // The type must be applied first, because the clickable state is read from the buttons it
    // fills in.
    SetModeButtonsForType(c.type, buttons);
    EXPECT_EQ(ModeButtonClickable(buttons, Major), c.major) << FindChordType(c.type)->name;
    EXPECT_EQ(ModeButtonClickable(buttons, Minor), c.minor) << FindChordType(c.type)->name;
    EXPECT_EQ(ModeButtonClickable(buttons, Dominant), c.dominant) << FindChordType(c.type)->name;
  }
}

}  // namespace
}  // namespace velmora
