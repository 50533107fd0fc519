/*
 * Checks the table of chord qualities from three sides. Hand-written rows are looked up by code
 * and compared field by field, then the whole table is walked for rules that must hold in each
 * row. Last, each chord type is paired with each mode and must lead to a row whose symbol matches
 * the type's own. The tests only read the tables and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ChordQualities.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

// The rows a guitarist reads: code, intervals, what may be absent, symbol, own.
TEST(ChordQualities, RowsAsTheyAreRead) {
  // One expected row, with intervals counted in semitones above the root. Notes of the second
  // octave keep their distance, so a ninth is 14, an eleventh 17 and a thirteenth 21.
  struct Case {
    std::string_view code;
    std::vector<int> intervals;
    // Intervals that can be left out while the chord keeps its name; an empty list means that each
    // note is required.
    std::vector<int> mayBeAbsent;
    std::string symbol;
    bool own;
  };
  // Intervals are listed in rising order because the comparison below is between vectors, and a
  // row's set is read from the lowest interval up.
  const std::vector<Case> cases = {
      {"maj", {0, 4, 7}, {}, "", true},
      {"min", {0, 3, 7}, {}, "m", true},
      {"7", {0, 4, 7, 10}, {7}, "7", true},
      {"m7", {0, 3, 7, 10}, {7}, "m7", true},
      {"mmaj7", {0, 3, 7, 11}, {7}, "m/maj7", true},
      {"69", {0, 4, 7, 9, 14}, {7}, "6/9", true},
      {"m69", {0, 3, 7, 9, 14}, {7}, "m6/9", true},
      // The program's dominant ninth has no fifth; played with it, it is the same chord.
      {"9", {0, 4, 7, 10, 14}, {7}, "9", true},
      {"maj9", {0, 4, 7, 11, 14}, {7}, "maj9", true},
      // The program's four-note 11 and 13 inside their fuller forms.
      {"11", {0, 4, 7, 10, 14, 17}, {7, 14}, "11", true},
      {"m11", {0, 3, 7, 10, 14, 17}, {7, 14}, "m11", true},
      {"13", {0, 4, 7, 10, 14, 17, 21}, {7, 14, 17}, "13", true},
      {"maj13", {0, 4, 7, 11, 14, 17, 21}, {7, 14, 17}, "maj13", true},
      {"dim7", {0, 3, 6, 9}, {}, "dim", true},
      {"aug", {0, 4, 8}, {}, "aug", true},
      {"5", {0, 7}, {}, "5", true},
      {"sus2", {0, 2, 7}, {}, "sus2", true},
      // A lowered or raised fifth names the chord and may not be absent.
      {"dim3", {0, 3, 6}, {}, "m(b5)", false},
      {"m7b5", {0, 3, 6, 10}, {}, "m7(b5)", false},
      {"7#5", {0, 4, 8, 10}, {}, "7(#5)", false},
      {"mmaj7b5", {0, 3, 6, 11}, {}, "m/maj7(b5)", false},
      {"7sus4", {0, 5, 7, 10}, {7}, "7sus4", false},
      {"add9", {0, 4, 7, 14}, {7}, "add9", false},
      {"madd9", {0, 3, 7, 14}, {7}, "m(add9)", false},
      {"7b9", {0, 4, 7, 10, 13}, {7}, "7(b9)", false},
      {"7#9", {0, 4, 7, 10, 15}, {7}, "7(#9)", false},
      {"9#11", {0, 4, 7, 10, 14, 18}, {7, 14}, "9(#11)", false},
      {"mmaj11", {0, 3, 7, 11, 14, 17}, {7, 14}, "m/maj11", false},
      {"11no3", {0, 7, 10, 14, 17}, {7}, "11", false},
  };
  for (const auto& c : cases) {
    const ChordQualityRow* row = FindQuality(c.code);
    // An ASSERT, since the lines below dereference the row; a missing code ends the test there,
    // while a wrong field lets the other rows be checked.
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(std::vector<int>(row->intervals.begin(), row->intervals.end()), c.intervals)
        << c.code;
    EXPECT_EQ(std::vector<int>(row->mayBeAbsent.begin(), row->mayBeAbsent.end()), c.mayBeAbsent)
        << c.code;
    EXPECT_EQ(row->symbol, c.symbol) << c.code;
    EXPECT_EQ(row->Own(), c.own) << c.code;
  }
  // Lookup takes the exact code. The spelling "m7-5" is understood by the symbol parser, which
  // turns it into "m7b5", but it is no code itself.
  EXPECT_EQ(FindQuality("m7-5"), nullptr);
}

TEST(ChordQualities, EveryRowHoldsItsRootAndNamesEachNoteOnce) {
  std::set<std::string_view> codes;
  for (const ChordQualityRow& row : ChordQualities()) {
    // Codes are the lookup key and must be unique. Symbols need not be: "11" and "11no3" both show
    // "11".
    EXPECT_TRUE(codes.insert(row.code).second) << "code written twice: " << row.code;
    EXPECT_TRUE(row.intervals.Contains(interval::kRoot)) << row.code;
    EXPECT_FALSE(row.mayBeAbsent.Contains(interval::kRoot)) << row.code;
    // PitchClasses folds the second octave onto the first, so a row holding both 2 and 14 would
    // shrink by one. For "69", {0, 4, 7, 9, 14} folds to {0, 2, 4, 7, 9}, still five notes.
    EXPECT_EQ(row.intervals.PitchClasses().size(), row.intervals.size())
        << row.code << ": two intervals give one note";
    for (int s : row.mayBeAbsent) {
      EXPECT_TRUE(row.intervals.Contains(s)) << row.code << " may lack what it does not hold";
    }
  }
}

// Every chord a type button builds, in every mode, is one of the program's own
// qualities, and that quality's symbol is the one the label shows.
TEST(ChordQualities, EverySelectionHasItsOwnQuality) {
  for (const ChordTypeRow& type : ChordTypes()) {
    for (const ChordModeCode mode : {Major, Minor, Dominant}) {
      const ChordQualityRow* q = QualityOf(type.type, mode);
      ASSERT_NE(q, nullptr) << type.name << " mode " << static_cast<int>(mode);
      EXPECT_TRUE(q->Own());
      // Blanks are dropped before comparing, so a type's text such as "m/maj 7 " equals the
      // quality's "m/maj7".
      std::string body;
      for (char c : type.Symbol(mode)) {
        body += c == ' ' ? "" : std::string(1, c);
      }
      EXPECT_EQ(q->symbol, body) << type.name << " mode " << static_cast<int>(mode);
    }
  }
  // The number 4 belongs to no chord type, and such a value must give null instead of a
  // neighbouring row.
  EXPECT_EQ(QualityOf(static_cast<ChordTypeCode>(4), Major), nullptr);
  // Two modes may share one quality, so the way from selection to quality cannot be reversed
  // uniquely. The results are dereferenced unchecked because the loop above ends the test on a
  // null.
  EXPECT_EQ(QualityOf(Seventh, Major)->code, "7");
  EXPECT_EQ(QualityOf(Seventh, Dominant)->code, "7");
  EXPECT_EQ(QualityOf(Triad, Dominant)->code, "min") << "the dominant mode builds the minor triad";
  EXPECT_EQ(QualityOf(Ninth, Dominant)->code, "9");
  EXPECT_EQ(QualityOf(Diminished, Minor)->code, "dim7");
}

}  // namespace
}  // namespace velmora
