// The chord check on strums of the program's own voices: a right fingering is all right, a
// string one fret off is caught on that string, a muted string that rings is named, silence
// is no strum; and the verdict's words.
#include "listen/ChordCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ListenFixture.h"
#include "listen/CheckText.h"

namespace velmora::listen {
namespace {

using velmora::testing::RenderedGuitar;
using velmora::testing::Strum;

constexpr std::uint8_t M = MutedFret;
constexpr auto kRate = static_cast<unsigned>(velmora::testing::kSignalRate);

// By string number 1..7; element 0 unused.
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};  // 48 52 55 60 64
const PerString<std::uint8_t> kEMajor{0, 0, 0, 1, 2, 2, 0, 0};  // 40 47 52 56 59 64
const PerString<std::uint8_t> kGOpen7{0, 0, 0, 0, 0, 0, 0, 0};  // seven strings, open G
const PerString<std::uint8_t> kAMinor{0, 0, 1, 2, 2, 0, M, 0};  // 45 52 57 60 64
// Low strings a semitone apart, whose fundamentals are weak on the steel voice.
const PerString<std::uint8_t> kHm13OverGSharp{0, 4, 0, 1, 0, 0, 4, 0};   // 44 45 50 56 59 68
const PerString<std::uint8_t> kCSharpSus2Seven{0, 1, 2, 1, 1, 2, 1, 1};  // 39 44 49 51 56 61 63

using Hearings = std::vector<StringHearing>;  // string 1 first

struct CheckRow {
  std::string name;
  int strings;
  int program;
  PerString<std::uint8_t> fingered;  // what the board shows
  PerString<std::uint8_t> played;    // what the strum plays
  Hearings expected;
};

void PrintTo(const CheckRow& row, std::ostream* os) {
  *os << row.name;
}

class StrummedChord : public RenderedGuitar, public ::testing::WithParamInterface<CheckRow> {};

constexpr auto Ok = StringHearing::Ok;
constexpr auto Missing = StringHearing::Missing;
constexpr auto Wrong = StringHearing::Wrong;
constexpr auto Muted = StringHearing::Muted;

PerString<std::uint8_t> With(PerString<std::uint8_t> frets, int string, int fret) {
  frets[string] = static_cast<std::uint8_t>(fret);
  return frets;
}

TEST_P(StrummedChord, HeardAsPlayed) {
  const CheckRow& row = GetParam();
  const auto audio = Strum(Renderer(), row.program, row.strings, row.played, 0.25, 0.01);
  ChordChecker checker(kRate);
  const auto result = checker.CheckRecording(audio, ExpectFingering(row.strings, row.fingered));
  ASSERT_TRUE(result.strumHeard);
  // The onset lies where the strum's upper strings come in, up to 70 ms after its first.
  EXPECT_NEAR(result.strumTime, 0.28, 0.05);
  const bool right = row.fingered == row.played;
  for (int s = 1; s <= row.strings; ++s) {
    // A string one fret off may show as missing or as wrong; both are caught. Beside a wrong
    // string the others are not held to their verdict: a stray note may cast doubt on a
    // neighbour (the measurement counts how often the blame lands on the right string).
    const auto want = row.expected[static_cast<std::size_t>(s - 1)];
    const auto got = result.strings[s].hearing;
    if (want == Missing || want == Wrong) {
      EXPECT_TRUE(got == Missing || got == Wrong) << "string " << s << ": " << HearingName(got);
    } else if (right) {
      EXPECT_EQ(got, want) << "string " << s << ": " << HearingName(got);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrummedChord,
    ::testing::Values(
        CheckRow{"NylonCMajorRight", 6, 24, kCMajor, kCMajor, {Ok, Ok, Ok, Ok, Ok, Muted}},
        CheckRow{"SteelCMajorRight", 6, 25, kCMajor, kCMajor, {Ok, Ok, Ok, Ok, Ok, Muted}},
        CheckRow{"SteelEMajorRight", 6, 25, kEMajor, kEMajor, {Ok, Ok, Ok, Ok, Ok, Ok}},
        CheckRow{"NylonAMinorRight", 6, 24, kAMinor, kAMinor, {Ok, Ok, Ok, Ok, Ok, Muted}},
        CheckRow{"SevenStringsOpenGRight", 7, 25, kGOpen7, kGOpen7, {Ok, Ok, Ok, Ok, Ok, Ok, Ok}},
        CheckRow{"SteelLowStringsASemitoneApartRight",
                 6,
                 25,
                 kHm13OverGSharp,
                 kHm13OverGSharp,
                 {Ok, Ok, Ok, Ok, Ok, Ok}},
        CheckRow{"SevenStringsSteelWeakStringSixRight",
                 7,
                 25,
                 kCSharpSus2Seven,
                 kCSharpSus2Seven,
                 {Ok, Ok, Ok, Ok, Ok, Ok, Ok}},
        CheckRow{"SteelLowStringsStringFiveAFretHigh",
                 6,
                 25,
                 kHm13OverGSharp,
                 With(kHm13OverGSharp, 5, 1),
                 {Ok, Ok, Ok, Ok, Missing, Ok}},
        CheckRow{"CMajorStringThreeAFretHigh",
                 6,
                 24,
                 kCMajor,
                 With(kCMajor, 3, 1),
                 {Ok, Ok, Missing, Ok, Ok, Muted}},
        CheckRow{"CMajorStringFourAFretLow",
                 6,
                 25,
                 kCMajor,
                 With(kCMajor, 4, 1),
                 {Ok, Ok, Ok, Missing, Ok, Muted}},
        CheckRow{"EMajorStringFiveAFretHigh",
                 6,
                 25,
                 kEMajor,
                 With(kEMajor, 5, 3),
                 {Ok, Ok, Ok, Ok, Missing, Ok}},
        CheckRow{"CMajorMutedStringSixRings",
                 6,
                 24,
                 kCMajor,
                 With(kCMajor, 6, 0),
                 {Ok, Ok, Ok, Ok, Ok, Wrong}},
        // String 1's Ми is also the octave of string 4's: an unplayed string 1 cannot be told
        // from a played one. String 3's Соль is no overtone of a lower note.
        CheckRow{"CMajorStringThreeNotPlayed",
                 6,
                 25,
                 kCMajor,
                 With(kCMajor, 3, M),
                 {Ok, Ok, Missing, Ok, Ok, Muted}},
        CheckRow{"SevenStringsStringSevenAFretHigh",
                 7,
                 24,
                 kGOpen7,
                 With(kGOpen7, 7, 1),
                 {Ok, Ok, Ok, Ok, Ok, Ok, Missing}}),
    [](const auto& row) { return row.param.name; });

TEST_F(RenderedGuitar, TheStrayNoteIsNamed) {
  const auto audio = Strum(Renderer(), 24, 6, With(kCMajor, 3, 1), 0.2);
  ChordChecker checker(kRate);
  const auto result = checker.CheckRecording(audio, ExpectFingering(6, kCMajor));
  EXPECT_EQ(result.strings[3].hearing, StringHearing::Wrong);
  EXPECT_EQ(result.strings[3].heard, 56);
  EXPECT_EQ(result.missing, (std::vector<int>{55}));
  EXPECT_EQ(VerdictText(result, 6), "Струна 3: не слышно Соль, звучит Соль#");
}

TEST(ChordCheck, SilenceAndNoiseAreNoStrum) {
  ChordChecker checker(kRate);
  const auto expected = ExpectFingering(6, kCMajor);
  EXPECT_FALSE(checker.CheckRecording(std::vector<float>(kRate, 0.0F), expected).strumHeard);
  EXPECT_FALSE(
      checker.CheckRecording(velmora::testing::Noise(-70, 1.0, true, 4), expected).strumHeard);
  EXPECT_EQ(VerdictText(ChordCheckResult{}, 6), "Аккорд не слышен");
}

TEST(ChordCheck, ExpectsThePlaySequencesKeys) {
  const auto e = ExpectFingering(6, kCMajor);
  EXPECT_EQ(e.key, (PerString<int>{0, 64, 60, 55, 52, 48, 0, 0}));
  EXPECT_EQ(e.openKey, (PerString<int>{0, 64, 59, 55, 50, 45, 40, 0}));
  const auto seven = ExpectFingering(7, kGOpen7);
  EXPECT_EQ(seven.key, (PerString<int>{0, 62, 59, 55, 50, 47, 43, 38}));
}

TEST(ChordCheck, VerdictInWords) {
  ChordCheckResult r;
  r.strumHeard = true;
  r.strings[1] = {StringHearing::Ok, 64, 0};
  r.strings[2] = {StringHearing::Missing, 60, 0};
  r.strings[3] = {StringHearing::Ok, 55, 0};
  r.strings[4] = {StringHearing::Ok, 52, 0};
  r.strings[5] = {StringHearing::Wrong, 0, 45};
  r.strings[6] = {StringHearing::Muted, 0, 0};
  EXPECT_EQ(VerdictText(r, 6), "Струна 2: не слышно До; Струна 5 звучит, хотя заглушена");
  r.strings[2] = {StringHearing::Ok, 60, 0};
  r.strings[5] = {StringHearing::Muted, 0, 0};
  EXPECT_EQ(VerdictText(r, 6), "Все струны звучат верно");
}

}  // namespace
}  // namespace velmora::listen
