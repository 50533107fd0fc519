/*
 * Checks how a tonic, mode and type become chord notes, numbered 1 to 12 from До with wraparound.
 * BuildChordNotes fills a Chord that the caller owns: the notes with the root first, the interval
 * table, the tonic and the exclusive note. Some tests use a fresh Chord for each build, others
 * build twice into the same one to see what is renewed and what stays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ChordFormulas.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

struct FormulaCase {
  const char* name;
  ChordSelection selection;
  std::vector<int> notes;
  int exclusive;
};

std::vector<int> Notes(const Chord& chord) {
  return {chord.ChordNotes.begin(), chord.ChordNotes.end()};
}

// Worked example: for Si, 12, the major third is 12 + 4 = 16, less 12 gives 4, and the fifth is 12
// + 7 = 19, giving 7. In rows without a sus type the exclusive note is 200, outside 1 to 12, so it
// matches no note.
TEST(BuildChordNotes, FormulasGiveTheChordNotesRootFirst) {
  const std::vector<FormulaCase> cases = {
      {"Si major wraps past 12", {12, Major, Triad}, {12, 4, 7}, 200},
      {"C major 13 leaves out fifth and ninth", {1, Major, Thirteenth}, {1, 5, 12, 10}, 200},
      {"G sus2 holds A as exclusive", {8, Major, Sus}, {8, 10, 3}, 10},
      {"G sus4 holds C as exclusive", {8, Minor, Sus}, {8, 1, 3}, 1},
      {"dominant mode builds sus4 like minor", {8, Dominant, Sus}, {8, 1, 3}, 1},
      {"E dominant ninth has no fifth", {5, Dominant, Ninth}, {5, 9, 3, 7}, 200},
      {"C# six-nine", {2, Major, SixNine}, {2, 6, 9, 11, 4}, 200},
      {"dominant mode with a triad is minor", {1, Dominant, Triad}, {1, 4, 8}, 200},
      {"A minor eleventh", {10, Minor, Eleventh}, {10, 1, 8, 3}, 200},
      {"major mode seventh is the dominant seventh", {1, Major, Seventh}, {1, 5, 8, 11}, 200},
      {"minor seventh", {1, Minor, Seventh}, {1, 4, 8, 11}, 200},
      {"dominant seventh in mode 3", {1, Dominant, Seventh}, {1, 5, 8, 11}, 200},
      {"major ninth keeps the fifth", {1, Major, Ninth}, {1, 5, 8, 12, 3}, 200},
      {"minor ninth keeps the fifth", {1, Minor, Ninth}, {1, 4, 8, 11, 3}, 200},
      {"dominant eleventh", {1, Dominant, Eleventh}, {1, 5, 11, 6}, 200},
      {"dominant thirteenth", {1, Dominant, Thirteenth}, {1, 5, 11, 10}, 200},
      {"minor-major seventh", {1, Minor, MajorSeventh}, {1, 4, 8, 12}, 200},
      {"augmented is the same in minor", {1, Minor, Augmented}, {1, 5, 9}, 200},
      {"diminished seventh has four notes", {1, Major, Diminished}, {1, 4, 7, 10}, 200},
      {"fifth chord", {7, Dominant, Fifth}, {7, 2}, 200},
      {"minor sixth", {10, Minor, Sixth}, {10, 1, 5, 7}, 200},
  };
  for (const auto& c : cases) {
    Chord chord;
    BuildChordNotes(c.selection, chord);
    EXPECT_EQ(Notes(chord), c.notes) << c.name;
    EXPECT_EQ(chord.ExclusiveNote, c.exclusive) << c.name;
    EXPECT_EQ(chord.Tonic, c.selection.Tonic) << c.name;
  }
}

TEST(BuildChordNotes, UpperIntervalsRepeatTheLowerOnes) {
  for (NoteNumber tonic = 1; tonic <= 12; ++tonic) {
    Chord chord;
    BuildChordNotes({tonic, Major, Triad}, chord);
    for (int k = 13; k <= 22; ++k) {
      // Entry k lies k - 1 semitones above the tonic, so entry 13 is the octave and equals entry
      // 1.
      EXPECT_EQ(chord.IntervalNotes[k], chord.IntervalNotes[k - 12]) << "tonic " << int{tonic};
    }
    EXPECT_EQ(chord.IntervalNotes[1], tonic);
  }
}

TEST(BuildChordNotes, NoChordHasARepeatedNoteOrMoreThanFiveNotes) {
  for (const ChordModeCode mode : {Major, Minor, Dominant}) {
    for (const ChordTypeRow& row : ChordTypes()) {
      Chord chord;
      BuildChordNotes({1, mode, row.type}, chord);
      std::vector<int> notes = Notes(chord);
      ASSERT_GE(notes.size(), 2U);
      ASSERT_LE(notes.size(), 5U);
      // adjacent_find compares neighbours, so equal notes have to be brought together by sorting
      // first.
      std::sort(notes.begin(), notes.end());
      EXPECT_EQ(std::adjacent_find(notes.begin(), notes.end()), notes.end())
          << "mode " << int{static_cast<std::uint8_t>(mode)} << " type " << row.name;
    }
  }
}

TEST(BuildChordNotes, ATypeWithoutFormulaKeepsTheNotesButRenewsTheRest) {
  Chord chord;
  BuildChordNotes({8, Minor, Sus}, chord);
  ASSERT_EQ(chord.ExclusiveNote, 1);
  // Code 4 has no formula. The notes of G sus4 stay from the first build, while tonic, intervals
  // and exclusive note follow the new call; hence interval entry 2 is 4, one semitone above 3.
  BuildChordNotes({3, Major, static_cast<ChordTypeCode>(4)}, chord);
  EXPECT_EQ(Notes(chord), (std::vector<int>{8, 1, 3}));
  EXPECT_EQ(chord.ExclusiveNote, kNoExclusiveNote);
  EXPECT_EQ(chord.Tonic, 3);
  EXPECT_EQ(chord.IntervalNotes[2], 4);
}

TEST(BuildChordNotes, SusFollowedByAnotherTypeClearsTheExclusiveNote) {
  Chord chord;
  BuildChordNotes({1, Major, Sus}, chord);
  ASSERT_EQ(chord.ExclusiveNote, 3);
  // Building into the same Chord matters here: the 3 left by the sus chord must not carry over
  // into the seventh.
  BuildChordNotes({1, Major, Seventh}, chord);
  EXPECT_EQ(chord.ExclusiveNote, kNoExclusiveNote);
}

}  // namespace
}  // namespace velmora
