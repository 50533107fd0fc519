// The fretboard's geometry at the declared board: nut at top 209, 148 high and 6
// wide, string lines 273 long from 46, finger markers 10 wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FretboardGeometry.h"

namespace velmora {
namespace {

// The expected numbers are worked out from the defaults of BoardFrame, so changing a default means
// working them out again.
const BoardFrame kDeclared{};

TEST(FretboardGeometry, BoardEndsFollowTheDeclaredNutAndLines) {
  const BoardGeometry g = InitialGeometry(kDeclared);
  EXPECT_EQ(g.BoardLeft, 46);
  EXPECT_EQ(g.BoardRight, 307) << "46 + 273 - 2 x the nut's width";
  EXPECT_EQ(g.NutX, 307) << "the first fret starts on the right";
  EXPECT_EQ(g.BoardEndX, 46);
}

// Turning the board swaps the nut's position with the board's end, and turning it back must
// restore both exactly, without drift.
TEST(FretboardGeometry, OrientationHasExactlyTwoStates) {
  BoardGeometry g = InitialGeometry(kDeclared);
  SetFirstFretOnLeft(g, true);
  EXPECT_EQ(g.NutX, 46);
  EXPECT_EQ(g.BoardEndX, 307);
  EXPECT_FALSE(g.FirstFretOnRight());
  SetFirstFretOnLeft(g, false);
  EXPECT_EQ(g.NutX, 307);
  EXPECT_EQ(g.BoardEndX, 46);
  EXPECT_TRUE(g.FirstFretOnRight());
}

// The expected layout for one fret count, with the nut on the right and then on the left. Widths
// are signed: negative when the frets run rightwards from the nut.
struct FretRow {
  int frets;
  int rightWidth;
  int rightFirst;
  int leftWidth;
  int leftFirst;
};

class FretGeometry : public ::testing::TestWithParam<FretRow> {};

// The width is the board's length over the fret count: 261 / 6 = 43.5 gives 43, and -43 on the
// left, where rounding down would give -44. The first position lies half a fret behind the nut,
// less half a marker: 307 + 43 / 2 - 5 = 323.5 gives 323.
TEST_P(FretGeometry, WidthAndFirstFretTruncateTowardZero) {
  const FretRow& row = GetParam();
  BoardGeometry g = InitialGeometry(kDeclared);
  LayoutFrets(g, row.frets, kDeclared);
  EXPECT_EQ(g.FretWidth, row.rightWidth) << "first fret on the right";
  EXPECT_EQ(g.FirstFretX, row.rightFirst) << "first fret on the right";
  SetFirstFretOnLeft(g, true);
  // The frets are laid out again after the turn, because the sign of the width and the first
  // position depend on the nut's side.
  LayoutFrets(g, row.frets, kDeclared);
  EXPECT_EQ(g.FretWidth, row.leftWidth) << "first fret on the left";
  EXPECT_EQ(g.FirstFretX, row.leftFirst) << "first fret on the left (3 frets: -2.5 gives -2)";
}

// The function at the end names each case, such as "5frets". GoogleTest requires these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryFretCount, FretGeometry,
    ::testing::Values(FretRow{3, 87, 345, -87, -2}, FretRow{4, 65, 334, -65, 8},
                      FretRow{5, 52, 328, -52, 15}, FretRow{6, 43, 323, -43, 19},
                      FretRow{7, 37, 320, -37, 22}, FretRow{8, 32, 318, -32, 25},
                      FretRow{9, 29, 316, -29, 26}, FretRow{10, 26, 315, -26, 28}),
    [](const auto& p) { return std::to_string(p.param.frets) + "frets"; });

struct FiveFretRow {
  bool left;
  std::vector<int> lines;
  std::vector<int> labels;
};

// Lines step from the nut: 307 - 52 = 255. Numbers step from the first position: 328 - 52 = 276,
// which centres a marker 10 wide between 307 and 255. Because the width was truncated, the last
// line stands at 47, one pixel short of the board's end at 46.
TEST(FretboardGeometry, FiveFretsPlaceLinesAndNumbersBetweenThem) {
  const std::vector<FiveFretRow> rows = {
      {false, {255, 203, 151, 99, 47}, {276, 224, 172, 120, 68}},
      {true, {98, 150, 202, 254, 306}, {67, 119, 171, 223, 275}},
  };
  for (const FiveFretRow& row : rows) {
    BoardGeometry g = InitialGeometry(kDeclared);
    SetFirstFretOnLeft(g, row.left);
    LayoutFrets(g, 5, kDeclared);
    for (int i = 1; i <= 5; ++i) {
      // Frets count from 1 and the expected lists from 0.
      EXPECT_EQ(g.FretLineLeft(i), row.lines[i - 1]) << "left=" << row.left << " line " << i;
      EXPECT_EQ(g.FretLabelLeft(i), row.labels[i - 1]) << "left=" << row.left << " label " << i;
      EXPECT_EQ(g.MarkerLeft(i), row.labels[i - 1]) << "a marker stands where its fret number does";
    }
  }
}

struct StringRow {
  int strings;
  bool onTop;
  std::vector<int> tops;  // string 1 first
};

class StringTops : public ::testing::TestWithParam<StringRow> {};

// The outer strings keep 12 pixels from the nut's ends: 209 + 12 = 221 and 209 + 148 - 12 = 345.
// The 124 between them is divided by the number of gaps and the result truncated. With six strings
// the step is 24.8, so the second from the top is at 245.8, which gives 245. Putting string 1 on
// top reverses the order.
TEST_P(StringTops, SpreadOverTheNutsHeight) {
  const StringRow& row = GetParam();
  for (int i = 1; i <= row.strings; ++i) {
    EXPECT_EQ(StringTop(i, row.strings, row.onTop, kDeclared), row.tops[i - 1]) << "string " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(SixAndSevenStrings, StringTops,
                         ::testing::Values(StringRow{6, false, {345, 320, 295, 270, 245, 221}},
                                           StringRow{6, true, {221, 245, 270, 295, 320, 345}},
                                           StringRow{7, false, {345, 324, 303, 283, 262, 241, 221}},
                                           StringRow{7, true, {221, 241, 262, 283, 303, 324, 345}}),
                         [](const auto& p) {
                           return std::to_string(p.param.strings) +
                                  (p.param.onTop ? "StringOneOnTop" : "StringOneAtBottom");
                         });

// With the nut on the right the line has to cover it: 40 + 273 = 313, which is the nut's left edge
// at 307 plus its width of 6.
TEST(FretboardGeometry, StringLinesReachPastTheNutOnTheRightAndStartAtItOnTheLeft) {
  BoardGeometry g = InitialGeometry(kDeclared);
  EXPECT_EQ(StringLineLeft(g, kDeclared), 40)
      << "6 pixels left of the board, up to the nut's right edge";
  SetFirstFretOnLeft(g, true);
  EXPECT_EQ(StringLineLeft(g, kDeclared), 46) << "from the nut's left edge";
}

}  // namespace
// Five frets: the lines stand at 255, 203, 151, 99, 47 with the nut at 307 on
// the right, and at 98, 150, 202, 254, 306 with the nut at 46 on the left.
TEST(FretboardGeometry, AClickFindsTheFretBetweenTwoLines) {
  const BoardFrame frame;
  struct Case {
    bool onLeft;
    int x;
    int fret;
  };
  // A click on the nut counts as fret 0. On the right that starts at 307, and on the left it ends
  // before 46 + 6 = 52. With the nut on the left, a click right on a line belongs to the next
  // fret, as 98 shows. Clicks past the board's end, such as 40 or 330, give the last fret instead
  // of a number beyond it.
  for (const Case& c : std::vector<Case>{{false, 320, 0},
                                         {false, 307, 0},
                                         {false, 306, 1},
                                         {false, 256, 1},
                                         {false, 254, 2},
                                         {false, 100, 4},
                                         {false, 60, 5},
                                         {false, 40, 5},
                                         {true, 40, 0},
                                         {true, 50, 0},
                                         {true, 52, 1},
                                         {true, 97, 1},
                                         {true, 98, 2},
                                         {true, 305, 5},
                                         {true, 330, 5}}) {
    BoardGeometry g = InitialGeometry(frame);
    SetFirstFretOnLeft(g, c.onLeft);
    LayoutFrets(g, 5, frame);
    EXPECT_EQ(FretAtX(g, 5, frame, c.x), c.fret) << (c.onLeft ? "left " : "right ") << c.x;
  }
}

}  // namespace velmora
