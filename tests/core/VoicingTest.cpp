/*
 * Checks which fret each string takes, which strings are muted and which one carries the bass
 * after a chord, a barre or a fret count is set on an engine. Expected frets run from string 1 to
 * the board's last string, with X for a muted one, so "below" the bass means a higher string
 * number. An engine keeps its state between calls, and the repeat and previous-chord checks depend
 * on that.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

using testing::Board;
using testing::Frets;
using testing::StartedEngine;
using testing::X;

// A barre of 0 means none. Strings count from 1 but the vector from 0, so string s is frets[s -
// 1].
struct VoicingCase {
  const char* name;
  Board board;
  ChordSelection chord;
  int barre;
  std::vector<int> frets;  // strings 1..StringCount
  int bassString;
};

TEST(RecalcChord, FindsTheLowestWantedFretOnEveryString) {
  // Six open strings are E B G D A E from string 1. The default board ends at fret 5: with the
  // bass on the tonic, A is reached on string 6 at fret 5, while C would need fret 8 there, so the
  // string is muted and the bass moves to string 5. With three frets, string 5 would need fret 4
  // for C# and is muted.
  const std::vector<VoicingCase> cases = {
      {"C major", {}, {1, Major, Triad}, 0, {0, 1, 0, 2, 3, 0}, 6},
      {"C major, bass on the tonic mutes string 6",
       {.bassOnTonic = true},
       {1, Major, Triad},
       0,
       {0, 1, 0, 2, 3, X},
       5},
      {"C major under a barre on fret 3", {}, {1, Major, Triad}, 3, {3, 5, 5, 5, 3, 3}, 6},
      {"seven strings, G major all open",
       {.strings = 7},
       {8, Major, Triad},
       0,
       {0, 0, 0, 0, 0, 0, 0},
       7},
      {"seven strings, G major with the bass on string 7",
       {.strings = 7, .bassOnTonic = true},
       {8, Major, Triad},
       0,
       {0, 0, 0, 0, 0, 0, 5},
       7},
      {"A minor with the bass on the tonic",
       {.bassOnTonic = true},
       {10, Minor, Triad},
       0,
       {0, 1, 2, 2, 0, 5},
       6},
      {"C maj7 has no C", {}, {1, Major, MajorSeventh}, 0, {0, 0, 0, 2, 2, 0}, 6},
      {"C sus4", {}, {1, Minor, Sus}, 0, {1, 1, 0, 3, 3, 1}, 6},
      {"three frets only", {.frets = 3}, {2, Major, Triad}, 0, {1, 2, 1, 3, X, 1}, 6},
  };
  for (const auto& c : cases) {
    auto engine = StartedEngine(c.board);
    engine.ChooseChord(c.chord);
    if (c.barre != 0) {
      engine.Lab1Click(c.barre);
    }
    EXPECT_EQ(Frets(engine), c.frets) << c.name;
    EXPECT_EQ(engine.Fretboard().BassString, c.bassString) << c.name;
  }
}

TEST(RecalcChord, VoicedNotesHoldTheNoteOfEverySoundingString) {
  auto engine = StartedEngine();
  const auto& voiced = engine.Fretboard().VoicedNotes;
  // Notes count semitones from C = 1, so 5 1 8 5 1 5 reads E C G E C E. Element 0 is skipped
  // because strings count from 1.
  EXPECT_EQ(std::vector<int>(voiced.begin() + 1, voiced.begin() + 7),
            (std::vector<int>{5, 1, 8, 5, 1, 5}));
}

// The fingering of a chord depends on the chord, the board and the barre only:
// the frets of the previous chord play no part. Ре# major leaves strings 5 and 6
// muted; До major after it is the same as До major after До major.
TEST(RecalcChord, ThePreviousChordLeavesNoTrace) {
  auto engine = StartedEngine({.bassOnTonic = true});
  // Ре# needs fret 6 on string 5 and fret 11 on string 6, both past the last fret, so the bass
  // lands on string 4 at fret 1.
  engine.ChooseChord({4, Major, Triad});
  EXPECT_EQ(Frets(engine), (std::vector<int>{3, 4, 0, 1, X, X}));
  EXPECT_EQ(engine.Fretboard().BassString, 4);
  engine.ChooseChord({1, Major, Triad});
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, X}));
  EXPECT_EQ(engine.Fretboard().BassString, 5);
  engine.ChooseChord({1, Major, Triad});
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, X}));
}

// Seven strings, three frets: До major puts the bass on string 5 and mutes 6 and
// 7. The same chord chosen again must not wake string 6 on Соль below the bass.
TEST(RecalcChord, TheSameChordAgainGivesTheSameFingering) {
  auto engine = StartedEngine({.strings = 7, .frets = 3, .bassOnTonic = true});
  const std::vector<int> first = Frets(engine);
  EXPECT_EQ(first, (std::vector<int>{2, 1, 0, 2, 1, X, X}));
  EXPECT_EQ(engine.Fretboard().BassString, 5);
  // Open string 6 is a note of the chord, so only the bass rule keeps it silent; До itself would
  // need fret 5 there.
  engine.ButDoClick(1);
  EXPECT_EQ(Frets(engine), first);
  EXPECT_EQ(engine.Fretboard().BassString, 5);
}

// Every chord on every board, with the bass on the tonic: no string below the
// bass string sounds, and the fingering is the same whatever came before.
TEST(RecalcChord, WithTheBassOnTheTonicNothingSoundsBelowTheBassString) {
  std::vector<ChordSelection> chords;
  for (int tonic = 1; tonic <= 12; ++tonic) {
    for (const ChordModeCode mode : {Major, Minor, Dominant}) {
      for (const ChordTypeRow& row : ChordTypes()) {
        chords.push_back({static_cast<NoteNumber>(tonic), mode, row.type});
      }
    }
  }
  for (int strings : {6, 7}) {
    for (int frets = 3; frets <= 10; ++frets) {
      auto engine = StartedEngine({.strings = strings, .frets = frets, .bassOnTonic = true});
      for (std::size_t i = 0; i < chords.size(); ++i) {
        const ChordSelection& chord = chords[i];
        const std::string name = std::to_string(strings) + " strings, " + std::to_string(frets) +
                                 " frets, chord " + std::to_string(i);
        engine.ChooseChord(chord);
        const std::vector<int> once = Frets(engine);
        const int bass = engine.Fretboard().BassString;
        // When bass is 0 no string may sound: the loop then starts at string 1 and requires every
        // string to be muted.
        for (int s = bass + 1; s <= strings; ++s) {
          EXPECT_TRUE(engine.Fretboard().IsMuted(s))
              << name << ": string " << s << " sounds below bass string " << bass;
        }
        if (bass != 0) {
          EXPECT_EQ(engine.Fretboard().VoicedNotes[bass], engine.CurrentChord().Tonic) << name;
        }
        // The same chord after itself, and after the chord before it in the table.
        engine.ChooseChord(chord);
        EXPECT_EQ(Frets(engine), once) << name << " chosen twice";
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping; i = 0 gives
        // the last chord.
        engine.ChooseChord(chords[(i + chords.size() - 1) % chords.size()]);
        engine.ChooseChord(chord);
        EXPECT_EQ(Frets(engine), once) << name << " after another chord";
      }
    }
  }
}

TEST(RecalcChord, ABarreWhereNothingFitsMutesEveryStringAndLeavesNoBass) {
  auto engine = StartedEngine({.bassOnTonic = true});
  engine.ChooseChord({2, Major, Triad});
  // Fret 5 is the only one left to search. It gives A E C G D A, and C# major wants C#, F and G#.
  engine.Lab1Click(5);
  EXPECT_EQ(Frets(engine), (std::vector<int>{X, X, X, X, X, X}));
  EXPECT_EQ(engine.Fretboard().BassString, 0);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(engine.CurrentVerdict().marks[s], StringMark::Normal) << "nothing is blue";
    EXPECT_EQ(engine.Fretboard().VoicedNotes[s], kNoNote);
  }
}

TEST(RecalcChord, FretCountBelowTheBarreMutesEveryString) {
  auto engine = StartedEngine();
  engine.Lab1Click(5);
  // With the barre on 5 and the last fret at 4 there is no fret left to search.
  engine.SetFretCount(4);
  engine.LayoutFretboard();
  EXPECT_EQ(engine.Fretboard().BarreFret, 5) << "the barre is kept";
  EXPECT_EQ(Frets(engine), (std::vector<int>{X, X, X, X, X, X}));
}

TEST(PlaceString, AStartAboveTheTopFretStartsAtTheBarre) {
  for (int start : {6, 11, 101}) {
    auto engine = StartedEngine();
    engine.Lab1Click(1);
    engine.PlaceString(1, start, engine.CurrentChord().ChordNotes);
    EXPECT_EQ(engine.Fretboard().StringFret[1], 3) << "string 1 from the barre: Фа, Фа#, Соль";
    engine.Lab1Click(1);
  }
}

TEST(PlaceString, AStringOnAWantedFretIsNeverMutedByTheSameSearch) {
  auto engine = StartedEngine();
  for (int s = 1; s <= 6; ++s) {
    const int fret = engine.Fretboard().StringFret[s];
    // String 5 is the telling case: it stands on C at fret 3, and frets 4 and 5 give C# and D, so
    // the search has to come back to fret 3 instead of ending muted.
    engine.PlaceString(s, fret + 1, engine.CurrentChord().ChordNotes);
    EXPECT_NE(engine.Fretboard().StringFret[s], MutedFret) << "string " << s;
  }
}

TEST(PlaceString, TheEmptySetMutesAndPicksTheHighestSoundingStringAsBass) {
  auto engine = StartedEngine();
  engine.PlaceString(6, 1, NoteSet{});
  EXPECT_TRUE(engine.Fretboard().IsMuted(6));
  EXPECT_TRUE(engine.Mutes().pressed[6]);
  EXPECT_EQ(engine.Fretboard().BassString, 5);
}

}  // namespace
}  // namespace velmora
