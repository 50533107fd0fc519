/*
 * Drives a chord engine through the changes a player makes by hand and reads back the frets, mute
 * buttons and bass string. A fresh engine lies on До major, frets 0 1 0 2 3 0 from string 1 to
 * string 6, or with string 6 muted when the bass must be on the tonic. The three results are
 * linked: muting or fretting one string can move the bass to another and change which mute buttons
 * are enabled.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

using testing::Frets;
using testing::StartedEngine;
using testing::X;

// Button states are indexed by string number from 1, so slot 0 is skipped and the copy ends at the
// last string in use.
std::vector<bool> Enabled(const ChordEngine& engine) {
  const auto& e = engine.Mutes().enabled;
  // Braces here would make a list of two bools out of the two iterators.
  return std::vector<bool>(  // NOLINT(modernize-return-braced-init-list)
      e.begin() + 1, e.begin() + engine.Fretboard().StringCount + 1);
}

// String 1 is open Ми. Within the five frets shown its only other chord note is Соль on fret 3; До
// on fret 8 is off the board, so the search wraps to 0.
TEST(StrunClick, MovesToTheNextWantedFretAndWrapsAround) {
  auto engine = StartedEngine();
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    engine.StrunClick(1);
    seen.push_back(engine.Fretboard().StringFret[1]);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 3}));
}

// A muted string has no fret to move on from, so the search starts at the barre, or at the open
// string when none is laid. Open Си is no chord note, which leaves До on fret 1.
TEST(StrunClick, AMutedStringSoundsAgainFromTheBarre) {
  auto engine = StartedEngine();
  engine.ClickMuteButton(2);
  ASSERT_TRUE(engine.Mutes().pressed[2]);
  engine.StrunClick(2);
  EXPECT_EQ(engine.Fretboard().StringFret[2], 1);
  EXPECT_FALSE(engine.Mutes().pressed[2]);
}

// String 6 has До on fret 8, past the board, so it stays muted. String 5 has it on fret 3 alone,
// so the search comes round to the fret it left.
TEST(StrunClick, WithTheBassOnTheTonicLowStringsLookForTheTonicOnly) {
  auto engine = StartedEngine({.bassOnTonic = true});
  ASSERT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, X}));
  engine.StrunClick(6);
  EXPECT_TRUE(engine.Fretboard().IsMuted(6)) << "string 6 reaches no До";
  engine.StrunClick(5);
  EXPECT_EQ(engine.Fretboard().StringFret[5], 3) << "the bass string's own fret is tried last";
  EXPECT_EQ(engine.Fretboard().BassString, 5);
}

TEST(StrunClick, LeavesTheMuteButtonsEnabledStatesAlone) {
  auto engine = StartedEngine();
  for (int s = 1; s <= 5; ++s) {
    engine.ClickMuteButton(s);
  }
  const auto before = Enabled(engine);
  engine.StrunClick(6);
  EXPECT_EQ(Enabled(engine), before);
}

// Only the button of the one string still sounding is disabled; the pressed ones stay enabled so
// that there is a way back. Once string 3 sounds too, button 6 is enabled again.
TEST(OffClick, TheLastSoundingStringCannotBeMuted) {
  auto engine = StartedEngine();
  for (int s = 1; s <= 5; ++s) {
    engine.ClickMuteButton(s);
  }
  EXPECT_EQ(Frets(engine), (std::vector<int>{X, X, X, X, X, 0}));
  EXPECT_EQ(Enabled(engine), (std::vector<bool>{true, true, true, true, true, false}));
  engine.ClickMuteButton(6);
  EXPECT_FALSE(engine.Fretboard().IsMuted(6)) << "a disabled button ignores the click";
  engine.ClickMuteButton(3);
  EXPECT_EQ(engine.Fretboard().StringFret[3], 0) << "a pressed button can still unmute";
  EXPECT_EQ(Enabled(engine), std::vector<bool>(6, true));
}

TEST(OffClick, RecalculationEnablesEveryButton) {
  auto engine = StartedEngine();
  for (int s = 1; s <= 5; ++s) {
    engine.ClickMuteButton(s);
  }
  engine.C1Click();
  EXPECT_EQ(Enabled(engine), std::vector<bool>(6, true));
}

// String 4, open Ре, has До first on fret 10, so it is passed over and muted. String 3 reaches До
// on fret 5 and leaves its open Соль to carry the bass.
TEST(OffClick, MutingTheBassStringMovesTheBassToTheNextStringThatReachesTheTonic) {
  auto engine = StartedEngine({.bassOnTonic = true});
  engine.ClickMuteButton(5);
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 5, X, X, X}));
  EXPECT_EQ(engine.Fretboard().BassString, 3);
  EXPECT_EQ(engine.CurrentVerdict().marks[3], StringMark::Blue);
  EXPECT_TRUE(engine.Mutes().pressed[4]);
}

TEST(OffClick, UnmutingBelowTheBassTakesTheBassOrSpringsBack) {
  auto engine = StartedEngine({.bassOnTonic = true});
  engine.ClickMuteButton(6);
  EXPECT_TRUE(engine.Fretboard().IsMuted(6)) << "string 6 reaches no До";
  EXPECT_TRUE(engine.Mutes().pressed[6]) << "its button springs back to pressed";
  EXPECT_EQ(engine.Fretboard().BassString, 5);

  engine.ChooseChord({10, Minor, Triad});
  // In Ля minor string 6 reaches the tonic on fret 5. This click mutes it and hands the bass to
  // string 5; the next one brings it back, and as the lower string it takes the bass again.
  engine.ClickMuteButton(6);
  ASSERT_EQ(engine.Fretboard().BassString, 5);
  EXPECT_EQ(engine.Fretboard().StringFret[5], 0) << "the open Ля already is the tonic";
  engine.ClickMuteButton(6);
  EXPECT_EQ(engine.Fretboard().StringFret[6], 5);
  EXPECT_EQ(engine.Fretboard().BassString, 6);
}

TEST(OffClick, MutingTheOnlySoundingStringLeavesNoBassAndNothingBreaks) {
  auto engine = StartedEngine({.frets = 3});
  engine.ChooseChord({10, Minor, Triad});
  engine.Lab1Click(3);  // on fret 3 alone only string 5 gives a note of Ля minor (До)
  ASSERT_EQ(Frets(engine), (std::vector<int>{X, X, X, X, 1 + 2, X}));
  ASSERT_TRUE(engine.Mutes().enabled[5]) << "a recalculation leaves every button enabled";
  engine.ClickMuteButton(5);
  EXPECT_EQ(engine.Fretboard().SoundingCount(), 0);
  EXPECT_EQ(engine.Fretboard().BassString, 0);
  engine.StrunClick(1);
  // Whether string 1 finds a note is left open; the rule is that BassString is 0 while nothing
  // sounds and names string 1 once it does.
  EXPECT_EQ(engine.Fretboard().BassString, engine.Fretboard().IsMuted(1) ? 0 : 1);
}

// Lifting the barre by its fret number clears BarreFret alone, while a double click on the marker
// also recomputes the chord without it.
TEST(Barre, ItsFretNumberLiftsItButKeepsTheFingering) {
  auto engine = StartedEngine();
  engine.Lab1Click(3);
  const auto withBarre = Frets(engine);
  engine.Lab1Click(3);
  EXPECT_EQ(engine.Fretboard().BarreFret, 0);
  EXPECT_EQ(Frets(engine), withBarre);
}

TEST(Barre, TheMarkersDoubleClickLiftsItAndRecomputes) {
  auto engine = StartedEngine();
  engine.Lab1Click(3);
  engine.BarreMarkerDblClick();
  EXPECT_EQ(engine.Fretboard().BarreFret, 0);
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, 0}));
}

TEST(Barre, AnotherFretMovesIt) {
  auto engine = StartedEngine();
  engine.Lab1Click(3);
  engine.Lab1Click(1);
  EXPECT_EQ(engine.Fretboard().BarreFret, 1);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_GE(engine.Fretboard().StringFret[s], 1);
  }
}

TEST(BassOnTonic, TheMenuItemSwitchesAndRecomputes) {
  auto engine = StartedEngine();
  engine.N7Click();
  EXPECT_TRUE(engine.Fretboard().BassOnTonic);
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, X}));
  engine.N7Click();
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, 0}));
}

TEST(SetStringFret, PutsTheFingerOnAnyFretWhateverNoteItGives) {
  auto engine = StartedEngine();
  engine.SetStringFret(2, 0);
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 0, 0, 2, 3, 0}));
  EXPECT_EQ(engine.Fretboard().VoicedNotes[2], 12) << "Си, no note of До major";
  // From string 6 to string 1 the board now gives Ми До Ми Соль Си Ми, a До major seventh chord
  // over Ми.
  const auto names = ChordNameSymbols(engine.CurrentVerdict().soundingNames, engine.Si());
  ASSERT_FALSE(names.empty()) << "the analysis named the board";
  EXPECT_EQ(names.front(), "Cmaj7/E") << "the open sixth string in the bass";
}

TEST(SetStringFret, IgnoresFretsAndStringsNotOnTheBoard) {
  auto engine = StartedEngine();
  // The board has frets 0 to 5 and strings 1 to 6, so fret 6 and strings 0 and 7 lie just outside.
  // MutedFret is refused too: this call cannot mute a string.
  for (const auto& [string, fret] :
       std::vector<std::pair<int, int>>{{1, -1}, {1, 6}, {0, 1}, {7, 1}, {1, MutedFret}}) {
    engine.SetStringFret(string, fret);
    EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, 0})) << string << " " << fret;
  }
}

TEST(SetStringFret, AMutedStringSoundsAndTheMuteButtonsFollow) {
  auto engine = StartedEngine();
  for (int s = 1; s <= 5; ++s) {
    engine.ClickMuteButton(s);
  }
  ASSERT_FALSE(engine.Mutes().enabled[6]);
  engine.SetStringFret(3, 4);
  EXPECT_EQ(Frets(engine), (std::vector<int>{X, X, 4, X, X, 0}));
  EXPECT_FALSE(engine.Mutes().pressed[3]);
  EXPECT_EQ(Enabled(engine), std::vector<bool>(6, true)) << "two strings sound again";
}

TEST(SetStringFret, AStringBelowTheBassCarriesTheBass) {
  auto engine = StartedEngine({.bassOnTonic = true});
  ASSERT_EQ(engine.Fretboard().BassString, 5);
  engine.SetStringFret(6, 0);
  EXPECT_EQ(engine.Fretboard().StringFret[6], 0)
      << "the tonic rule is not applied to a fret set by hand";
  EXPECT_EQ(engine.Fretboard().BassString, 6);
}

TEST(SetStringFret, TheVoicingOnTheBoardIsNoLongerAsLaid) {
  auto engine = StartedEngine();
  engine.LayVoicing(0);
  ASSERT_TRUE(engine.LaidVoicing());
  engine.SetStringFret(1, 0);
  EXPECT_FALSE(engine.LaidVoicing());
}

// String 2 starts on fret 1. The fifth step up repeats fret 5 and the sixth step down repeats 0,
// so stepping does not wrap as a string click does.
TEST(StepStringFret, GoesFretByFretAndStopsAtBothEnds) {
  auto engine = StartedEngine();
  std::vector<int> seen;
  for (const int step : {+1, +1, +1, +1, +1, -1, -1, -1, -1, -1, -1}) {
    engine.StepStringFret(2, step);
    seen.push_back(engine.Fretboard().StringFret[2]);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0}));
  engine.ClickMuteButton(2);
  engine.StepStringFret(2, -1);
  EXPECT_EQ(engine.Fretboard().StringFret[2], 0) << "a muted string starts from the open string";
}

}  // namespace
}  // namespace velmora
