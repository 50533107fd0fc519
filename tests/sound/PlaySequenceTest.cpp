/*
 * Checks the event lists that BuildPlaySequence makes from a fingering, in which a number is a
 * MIDI key, 0 a pause and 1 a reset. The worked examples run each fingering twice, as a pluck and
 * as an arpeggio, with the default pattern. The edge cases pass a pattern explicitly and cover
 * muted strings, odd pattern signs and impossible input. Both tables build their fingerings
 * through Frets, which turns the written order of strings into indexing by string number.
 */
#include "sound/PlaySequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint8_t M = MutedFret;

// Frets listed as a guitarist reads them, lowest-pitched string first (6 or 7 down to 1).
PerString<std::uint8_t> Frets(int stringCount, const std::vector<int>& lowestFirst) {
  PerString<std::uint8_t> frets{};
  // Strings that the list doesn't reach stay at 0, which means open and not muted; with six frets
  // that leaves string 7 open.
  frets.fill(0);
  int s = stringCount;
  for (int fret : lowestFirst) {
    // Counts down from stringCount, so {M, 3, 2, 0, 1, 0} for six strings puts M at index 6 and
    // the last 0 at index 1. Index 0 stays unused.
    frets.at(static_cast<std::size_t>(s--)) = static_cast<std::uint8_t>(fret);
  }
  return frets;
}

// ---- The worked examples: one fingering, its pluck and its arpeggio ------------------------

struct ExampleRow {
  std::string name;
  int stringCount;
  std::vector<int> frets;  // lowest-pitched string first
  PlaySequence pluck;
  PlaySequence arpeggio;
};

void PrintTo(const ExampleRow& row, std::ostream* os) {
  *os << row.name;
}

class WorkedExamples : public ::testing::TestWithParam<ExampleRow> {
 protected:
  // Converts the row's frets anew for each test, so the pluck and the arpeggio start from the same
  // input.
  [[nodiscard]] PerString<std::uint8_t> Fingering() const {
    return Frets(GetParam().stringCount, GetParam().frets);
  }
};

// A pluck holds no pauses, and a muted string simply drops out: the C major row has six strings
// but five keys.
TEST_P(WorkedExamples, Pluck) {
  EXPECT_EQ(BuildPlaySequence(GetParam().stringCount, Fingering(), false), GetParam().pluck);
}

// Here a muted string loses its key but not the pauses around it, apart from the one that may be
// trimmed at each end.
TEST_P(WorkedExamples, Arpeggio) {
  EXPECT_EQ(BuildPlaySequence(GetParam().stringCount, Fingering(), true), GetParam().arpeggio);
}

// Keys are the open string plus the fret: C major on strings 5 to 1 gives 45+3, 50+2, 55+0, 59+1
// and 64+0. Seven strings use another tuning, 38 43 47 50 55 59 62. With all seven sounding there
// are six pauses; muting string 7 leaves one of them in front, which is trimmed, while a muted
// string 6 on a six-string leaves two, of which one stays.
INSTANTIATE_TEST_SUITE_P(Table, WorkedExamples,
                         ::testing::Values(ExampleRow{"CMajorLosesOnlyOneLeadingPause",
                                                      6,
                                                      {M, 3, 2, 0, 1, 0},
                                                      {48, 52, 55, 60, 64},
                                                      {0, 48, 0, 52, 0, 55, 0, 60, 0, 64}},
                                           ExampleRow{"EMajorAllSixStringsWrongKeys",
                                                      6,
                                                      {0, 2, 2, 1, 0, 0},
                                                      {40, 47, 52, 56, 59, 64},
                                                      {40, 0, 47, 0, 52, 0, 56, 0, 59, 0, 64}},
                                           ExampleRow{
                                               "SevenOpenStringsNotOpenG",
                                               7,
                                               {0, 0, 0, 0, 0, 0, 0},
                                               {38, 43, 47, 50, 55, 59, 62},
                                               {38, 0, 43, 0, 47, 0, 50, 0, 55, 0, 59, 0, 62}},
                                           ExampleRow{"SevenStringsWithString7MutedKeepsAPause",
                                                      7,
                                                      {M, 0, 0, 0, 0, 0, 0},
                                                      {43, 47, 50, 55, 59, 62},
                                                      {43, 0, 47, 0, 50, 0, 55, 0, 59, 0, 62}},
                                           ExampleRow{"OuterStringsMutedTrimsWrongPauses",
                                                      6,
                                                      {M, 0, 0, 0, 0, M},
                                                      {45, 50, 55, 59},
                                                      {0, 45, 0, 50, 0, 55, 0, 59}}),
                         [](const auto& row) { return row.param.name; });

// ---- Edge cases: a row's name says what would be wrong if it failed ------------------------

struct EdgeRow {
  std::string name;
  int stringCount;
  PerString<std::uint8_t> frets;
  bool arpeggio;
  // Digits name strings, '-' is a pause and '!' a reset; it has no effect on the keys of a pluck.
  std::string pattern;
  PlaySequence expected;
};

void PrintTo(const EdgeRow& row, std::ostream* os) {
  *os << row.name;
}

class PlaySequenceEdges : public ::testing::TestWithParam<EdgeRow> {};

TEST_P(PlaySequenceEdges, Builds) {
  const EdgeRow& row = GetParam();
  EXPECT_EQ(BuildPlaySequence(row.stringCount, row.frets, row.arpeggio, row.pattern), row.expected);
}

// Takes the frets by value and returns the changed copy. It is needed because Frets with six
// strings never writes index 7.
PerString<std::uint8_t> WithString7(PerString<std::uint8_t> frets, std::uint8_t fret7) {
  frets[7] = fret7;
  return frets;
}

const std::string kPattern(ArpeggioPattern);

// All strings muted leave 4 pauses: the pattern's six less one at each end. Fret 192 on string 1
// would give 64+192 = 256, which is 0 in a byte and so a pause; the note is left out instead.
// Eight strings give the same keys as six, and no strings the same pauses as all muted. In "6x
// 9-1" the x, the space and the 9 add nothing, not even a pause.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaySequenceEdges,
    ::testing::Values(
        EdgeRow{"SixStringsPlayTheStrayString7",
                6,
                WithString7(Frets(6, {0, 0, 0, 0, 0, 0}), 5),
                true,
                kPattern,
                {40, 0, 45, 0, 50, 0, 55, 0, 59, 0, 64}},
        EdgeRow{"String1MutedKeepsTrailingPause",
                6,
                Frets(6, {0, 0, 0, 0, 0, M}),
                true,
                kPattern,
                {40, 0, 45, 0, 50, 0, 55, 0, 59}},
        EdgeRow{"MutedMiddleStringLosesOneOfItsTwoPauses",
                6,
                Frets(6, {0, 0, M, 0, 0, 0}),
                true,
                kPattern,
                {40, 0, 45, 0, 0, 55, 0, 59, 0, 64}},
        EdgeRow{"AllMutedSixPluckIsNotEmpty", 6, Frets(6, {M, M, M, M, M, M}), false, kPattern, {}},
        EdgeRow{"AllMutedSixArpeggioTrimsMoreThanOnePauseEachEnd",
                6,
                Frets(6, {M, M, M, M, M, M}),
                true,
                kPattern,
                {0, 0, 0, 0}},
        EdgeRow{"AllMutedSevenArpeggioTrimsMoreThanOnePauseEachEnd",
                7,
                Frets(7, {M, M, M, M, M, M, M}),
                true,
                kPattern,
                {0, 0, 0, 0}},
        EdgeRow{"PluckPlaysHighestStringFirst",
                7,
                Frets(7, {1, 2, 3, 4, 5, 6, 7}),
                false,
                kPattern,
                {39, 45, 50, 54, 60, 65, 69}},
        EdgeRow{"TopFretKeyOutOfRange",
                6,
                Frets(6, {10, 10, 10, 10, 10, 10}),
                false,
                kPattern,
                {50, 55, 60, 65, 69, 74}},
        EdgeRow{
            "BangInPatternIsNotAReset", 6, Frets(6, {0, 0, 0, 0, 0, 0}), true, "6!1", {40, 1, 64}},
        EdgeRow{"UnknownPatternSignsAddEvents",
                6,
                Frets(6, {0, 0, 0, 0, 0, 0}),
                true,
                "6x 9-1",
                {40, 0, 64}},
        // Corrections of impossible input: never a key that wraps into a pause or a reset.
        EdgeRow{"FretBeyondBoardWrapsIntoAPause",
                6,
                Frets(6, {0, 0, 0, 0, 0, 192}),
                false,
                kPattern,
                {40, 45, 50, 55, 59}},
        EdgeRow{"EightStringsReadPastTheTable",
                8,
                Frets(6, {0, 0, 0, 0, 0, 0}),
                false,
                kPattern,
                {40, 45, 50, 55, 59, 64}},
        EdgeRow{"NoStringsPlaySomething",
                0,
                Frets(6, {0, 0, 0, 0, 0, 0}),
                true,
                kPattern,
                {0, 0, 0, 0}}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace velmora
