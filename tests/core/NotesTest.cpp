/*
 * Checks the note numbering the program counts in, 1 for До up to 12 for Си, against the names,
 * tonic letters and tuning tables built on it. The free functions and tables are compared with
 * literal values; an engine is started where the result depends on its state, such as a muted
 * string, the chosen letter for Си or the number of strings.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/Notes.h"
#include "core/Tuning.h"

namespace velmora {
namespace {

using testing::StartedEngine;

TEST(NoteName, NamesEveryNoteAndNothingElse) {
  const std::vector<std::pair<int, std::string_view>> cases = {
      {0, ""},    {1, "До"},   {2, "До#"}, {3, "Ре"},   {4, "Ре#"},
      {5, "Ми"},  {6, "Фа"},   {7, "Фа#"}, {8, "Соль"}, {9, "Соль#"},
      {10, "Ля"}, {11, "Ля#"}, {12, "Си"}, {13, ""},    {200, ""}};
  for (const auto& [note, name] : cases) {
    EXPECT_EQ(NoteName(static_cast<NoteNumber>(note)), name) << "note " << note;
  }
}

TEST(NoteName, SiIsSiWhateverTheLetter) {
  auto engine = StartedEngine();
  engine.B1Click();
  ASSERT_EQ(engine.Si(), SiLetter::B);
  EXPECT_EQ(engine.NoteName(12, 0), "Си");
}

// The second argument is a string number: a muted string silences the name, while 0 stands for no
// string and gives the plain name.
TEST(NoteName, MutedStringGivesNoNameButStringZeroIgnoresTheStrings) {
  auto engine = StartedEngine();
  engine.ClickMuteButton(3);
  ASSERT_TRUE(engine.Fretboard().IsMuted(3));
  for (NoteNumber n = 1; n <= 12; ++n) {
    EXPECT_EQ(engine.NoteName(n, 3), "") << "note " << int{n};
    EXPECT_EQ(engine.NoteName(n, 0), NoteName(n));
  }
  EXPECT_EQ(engine.NoteName(5, 1), "Ми");
}

TEST(TonicLetter, SharpsShowTheNaturalBelowAndSiFollowsTheChoice) {
  const std::vector<std::tuple<int, SiLetter, std::string_view>> cases = {
      {1, SiLetter::H, "C"}, {2, SiLetter::H, "C"},  {3, SiLetter::H, "D"},  {4, SiLetter::H, "D"},
      {5, SiLetter::H, "E"}, {6, SiLetter::H, "F"},  {7, SiLetter::H, "F"},  {8, SiLetter::H, "G"},
      {9, SiLetter::H, "G"}, {10, SiLetter::H, "A"}, {11, SiLetter::B, "A"}, {12, SiLetter::H, "H"},
      {12, SiLetter::B, "B"}};
  for (const auto& [tonic, si, letter] : cases) {
    EXPECT_EQ(TonicLetter(static_cast<NoteNumber>(tonic), si), letter) << "tonic " << tonic;
  }
}

TEST(Tuning, TablesGiveTheNotesOfTheStrings) {
  // A fret adds one semitone and the count wraps after 12: string 2 is open Си, 12, so fret 4
  // gives 16 - 12 = 4.
  EXPECT_EQ(SixStringTuning[2][4], 4) << "string 2 fret 4 is Ре#";
  EXPECT_EQ(SixStringTuning[1][10], 3) << "string 1 fret 10 is Ре";
  EXPECT_EQ(SevenStringTuning[7][5], 8) << "seven-string string 7 fret 5 is Соль";
  const std::array<int, 8> sixOpen = {0, 5, 12, 8, 3, 10, 5, 1};
  const std::array<int, 8> sevenOpen = {0, 3, 12, 8, 3, 12, 8, 3};
  for (int s = 1; s <= 7; ++s) {
    EXPECT_EQ(SixStringTuning[s][0], sixOpen[s]) << "six, string " << s;
    EXPECT_EQ(SevenStringTuning[s][0], sevenOpen[s]) << "seven, string " << s;
  }
  for (int f = 0; f <= kMaxFret; ++f) {
    EXPECT_EQ(SixStringTuning[7][f], 1) << "the six-string table's row 7 is all До";
  }
}

TEST(OpenStringNotes, TablesAgreeWithTheTunings) {
  // These are MIDI key numbers, which also tell octaves apart. The remainder by 12 plus 1 is the
  // note number: 64 leaves 4, so string 1 is 5, Ми. Unused slots hold 0.
  EXPECT_EQ(OpenStringNotes(6), (PerString<std::uint8_t>{0, 64, 59, 55, 50, 45, 40, 0}));
  EXPECT_EQ(OpenStringNotes(7), (PerString<std::uint8_t>{0, 62, 59, 55, 50, 47, 43, 38}));
}

// Row 7 must be overwritten although six strings do not use it; otherwise fret 5 would still hold
// the 8 of the seven-string table.
TEST(Tuning, SwitchingBackToSixStringsCopiesTheSixStringTable) {
  auto engine = StartedEngine({.strings = 7});
  ASSERT_EQ(engine.Fretboard().FretNotes[7][5], 8);
  ASSERT_TRUE(engine.N10SevenClick(6));
  engine.LayoutFretboard();
  for (int f = 0; f <= kMaxFret; ++f) {
    EXPECT_EQ(engine.Fretboard().FretNotes[7][f], 1);
  }
}

}  // namespace
}  // namespace velmora
