#include <gtest/gtest.h>

#include <vector>

#include "core/ChordFormulas.h"

namespace velmora {
namespace {

struct FormulaCase {
  const char* name;
  ChordSelection selection;
  std::vector<int> notes;
  int exclusive;
};

std::vector<int> Notes(const Chord& chord) {
  return {chord.ChordNotes.begin(), chord.ChordNotes.end()};
}

TEST(BuildChordNotes, FormulasGiveTheChordNotesRootFirst) {
  const std::vector<FormulaCase> cases = {
      {"Si major wraps past 12", {12, kMajor, 1}, {12, 4, 7}, 200},
      {"C major 13 leaves out fifth and ninth", {1, kMajor, 12}, {1, 5, 12, 10}, 200},
      {"G sus2 holds A as exclusive", {8, kMajor, 5}, {8, 10, 3}, 10},
      {"G sus4 holds C as exclusive", {8, kMinor, 5}, {8, 1, 3}, 1},
      {"dominant mode builds sus4 like minor", {8, kDominant, 5}, {8, 1, 3}, 1},
      {"E dominant ninth has no fifth", {5, kDominant, 10}, {5, 9, 3, 7}, 200},
      {"C# six-nine", {2, kMajor, 9}, {2, 6, 9, 11, 4}, 200},
      {"dominant mode with a triad is minor", {1, kDominant, 1}, {1, 4, 8}, 200},
      {"A minor eleventh", {10, kMinor, 11}, {10, 1, 8, 3}, 200},
      {"major mode seventh is the dominant seventh", {1, kMajor, 2}, {1, 5, 8, 11}, 200},
      {"minor seventh", {1, kMinor, 2}, {1, 4, 8, 11}, 200},
      {"dominant seventh in mode 3", {1, kDominant, 2}, {1, 5, 8, 11}, 200},
      {"major ninth keeps the fifth", {1, kMajor, 10}, {1, 5, 8, 12, 3}, 200},
      {"minor ninth keeps the fifth", {1, kMinor, 10}, {1, 4, 8, 11, 3}, 200},
      {"dominant eleventh", {1, kDominant, 11}, {1, 5, 11, 6}, 200},
      {"dominant thirteenth", {1, kDominant, 12}, {1, 5, 11, 10}, 200},
      {"minor-major seventh", {1, kMinor, 7}, {1, 4, 8, 12}, 200},
      {"augmented is the same in minor", {1, kMinor, 13}, {1, 5, 9}, 200},
      {"diminished seventh has four notes", {1, kMajor, 14}, {1, 4, 7, 10}, 200},
      {"fifth chord", {7, kDominant, 15}, {7, 2}, 200},
      {"minor sixth", {10, kMinor, 3}, {10, 1, 5, 7}, 200},
  };
  for (const auto& c : cases) {
    Chord chord;
    BuildChordNotes(c.selection, chord);
    EXPECT_EQ(Notes(chord), c.notes) << c.name;
    EXPECT_EQ(chord.ExclusiveNote, c.exclusive) << c.name;
    EXPECT_EQ(chord.Tonic, c.selection.tonic) << c.name;
  }
}

TEST(BuildChordNotes, UpperIntervalsRepeatTheLowerOnes) {
  for (NoteNumber tonic = 1; tonic <= 12; ++tonic) {
    Chord chord;
    BuildChordNotes({tonic, kMajor, 1}, chord);
    for (int k = 13; k <= 22; ++k) {
      EXPECT_EQ(chord.IntervalNotes[k], chord.IntervalNotes[k - 12]) << "tonic " << int{tonic};
    }
    EXPECT_EQ(chord.IntervalNotes[1], tonic);
  }
}

TEST(BuildChordNotes, NoChordHasARepeatedNoteOrMoreThanFiveNotes) {
  for (int mode = 1; mode <= 3; ++mode) {
    for (int type : kChordTypes) {
      Chord chord;
      BuildChordNotes({1, mode, type}, chord);
      std::vector<int> notes = Notes(chord);
      ASSERT_GE(notes.size(), 2U);
      ASSERT_LE(notes.size(), 5U);
      std::sort(notes.begin(), notes.end());
      EXPECT_EQ(std::adjacent_find(notes.begin(), notes.end()), notes.end())
          << "mode " << mode << " type " << type;
    }
  }
}

TEST(BuildChordNotes, ATypeWithoutFormulaKeepsTheNotesButRenewsTheRest) {
  Chord chord;
  BuildChordNotes({8, kMinor, 5}, chord);
  ASSERT_EQ(chord.ExclusiveNote, 1);
  BuildChordNotes({3, kMajor, 4}, chord);
  EXPECT_EQ(Notes(chord), (std::vector<int>{8, 1, 3}));
  EXPECT_EQ(chord.ExclusiveNote, kNoExclusiveNote);
  EXPECT_EQ(chord.Tonic, 3);
  EXPECT_EQ(chord.IntervalNotes[2], 4);
}

TEST(BuildChordNotes, SusFollowedByAnotherTypeClearsTheExclusiveNote) {
  Chord chord;
  BuildChordNotes({1, kMajor, 5}, chord);
  ASSERT_EQ(chord.ExclusiveNote, 3);
  BuildChordNotes({1, kMajor, 2}, chord);
  EXPECT_EQ(chord.ExclusiveNote, kNoExclusiveNote);
}

}  // namespace
}  // namespace velmora
