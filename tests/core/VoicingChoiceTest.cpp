// Laying a voicing of the list on the board, and going through the list.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "EngineFixture.h"

namespace velmora {
namespace {

using testing::Board;
using testing::Frets;
using testing::StartedEngine;
using testing::X;

// Counts what the engine reports.
struct Reports : ChordEngineObserver {
  int voicings = 0;
  int laid = 0;
  int fretCounts = 0;
  int plays = 0;
  void VoicingsChanged() override { ++voicings; }
  void LaidVoicingChanged() override { ++laid; }
  void FretCountChanged() override { ++fretCounts; }
  void PlayChord() override { ++plays; }
};

// Finds a voicing by its shape, so a test does not depend on its rank. Shapes are written from the
// lowest string, the reverse of the order Frets returns. Gives nullopt when the shape is not
// listed.
std::optional<std::size_t> IndexOf(const ChordEngine& engine, const char* shape) {
  const auto& list = engine.Voicings();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Shape() == shape) {
      return i;
    }
  }
  return std::nullopt;
}

TEST(VoicingChoice, TheListIsTheChordsOnTheGuitarInUse) {
  for (const Board board : {Board{}, Board{.strings = 7}, Board{.bassOnTonic = true}}) {
    auto engine = StartedEngine(board);
    engine.ChooseChord({10, ChordModeCode::Minor, ChordTypeCode::Seventh});
    const auto expected = VoicingList(engine.CurrentChord(), board.strings, board.bassOnTonic);
    // The sizes must match before std::equal runs, because it takes the length from the first
    // range and would read past a shorter second one.
    ASSERT_EQ(engine.Voicings().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), engine.Voicings().begin()));
  }
}

TEST(VoicingChoice, LaysEveryStringTheMutesAndTheBarreThenAnalysesAndPlays) {
  struct Case {
    const char* name;
    ChordSelection chord;
    const char* shape;
    std::vector<int> frets;  // strings 1..6
    int barre;
    const char* absent;
  };
  const std::vector<Case> cases = {
      {"C, open",
       {1, ChordModeCode::Major, ChordTypeCode::Triad},
       "x32010",
       {0, 1, 0, 2, 3, X},
       0,
       ""},
      {"F, the barre on fret 1",
       {6, ChordModeCode::Major, ChordTypeCode::Triad},
       "133211",
       {1, 1, 2, 3, 3, 1},
       1,
       ""},
      // The barre would stand for string 1 too: each string keeps its own finger.
      {"Fmaj7 with string 1 open beside the barre",
       {6, ChordModeCode::Major, ChordTypeCode::MajorSeventh},
       "133210",
       {0, 1, 2, 3, 3, 1},
       0,
       ""},
      // The list may leave out the fifth; the board's analysis still names it.
      {"C7 without its fifth",
       {1, ChordModeCode::Major, ChordTypeCode::Seventh},
       "x32310",
       {0, 1, 3, 2, 3, X},
       0,
       "Недостающие ноты:   Соль\r"},
  };
  for (const Case& c : cases) {
    // Declared before the engine and so destroyed after it; the engine holds a pointer to this
    // object once it is set as observer.
    Reports reports;
    auto engine = StartedEngine();
    engine.SetAutoSound(true);
    engine.ChooseChord(c.chord);
    // Attached only after the chord is chosen, so the single play counted below comes from laying
    // the voicing and not from choosing the chord with sound switched on.
    engine.SetObserver(&reports);
    const auto index = IndexOf(engine, c.shape);
    ASSERT_TRUE(index) << c.name;
    engine.LayVoicing(*index);
    EXPECT_EQ(Frets(engine), c.frets) << c.name;
    EXPECT_EQ(engine.Fretboard().BarreFret, c.barre) << c.name;
    // Exactly the strings marked x in the shape have pressed buttons, and laying a voicing leaves
    // the buttons enabled.
    for (int s = 1; s <= 6; ++s) {
      EXPECT_EQ(engine.Mutes().pressed[s], c.frets[static_cast<std::size_t>(s - 1)] == X)
          << c.name << " string " << s;
      EXPECT_TRUE(engine.Mutes().enabled[s]);
    }
    EXPECT_EQ(engine.CurrentVerdict().absentText, c.absent) << c.name;
    EXPECT_EQ(engine.LaidVoicing(), index) << c.name;
    EXPECT_EQ(reports.plays, 1) << c.name;
  }
}

// In x32010 string 6 is muted, so string 5 with До on fret 3 is the lowest that sounds.
TEST(VoicingChoice, TheBassStringIsTheLowestSoundingAndIsMarkedWithTheBassOnTheTonic) {
  auto engine = StartedEngine({.bassOnTonic = true});
  engine.LayVoicing(0);  // До major: x32010
  EXPECT_EQ(engine.Fretboard().BassString, 5);
  EXPECT_EQ(engine.CurrentVerdict().marks[5], StringMark::Blue);
}

// FretCount is what the board shows and FretCountSetting what was asked for. A voicing up to fret
// 5 fits and reports nothing; one up to fret 10 widens the board to 10 while the setting stays 5.
TEST(VoicingChoice, AVoicingBeyondTheFretsShownWidensTheBoardUntilTheNextChord) {
  Reports reports;
  auto engine = StartedEngine({.frets = 5});
  engine.SetObserver(&reports);
  const auto index = IndexOf(engine, "x35553");  // До major at fret 3, up to fret 5
  ASSERT_TRUE(index);
  engine.LayVoicing(*index);
  EXPECT_EQ(engine.Fretboard().FretCount, 5);
  EXPECT_EQ(reports.fretCounts, 0);

  // The E shape at fret 8 reaches fret 10.
  const auto tenth = IndexOf(engine, "8,10,10,9,8,8");
  ASSERT_TRUE(tenth);
  engine.LayVoicing(*tenth);
  EXPECT_EQ(engine.Fretboard().FretCount, 10);
  EXPECT_EQ(engine.FretCountSetting(), 5);
  EXPECT_EQ(engine.Fretboard().BarreFret, 8);
  EXPECT_EQ(reports.fretCounts, 1);

  // A new chord returns the board to the setting, which is a second change of the fret count and
  // is reported as one.
  engine.ButDoClick(3);
  EXPECT_EQ(engine.Fretboard().FretCount, 5);
  EXPECT_EQ(reports.fretCounts, 2);
  EXPECT_EQ(engine.Fretboard().BarreFret, 0);
}

// Each action starts from a fresh engine with a voicing laid. The observer is attached after that,
// so the one report counted is the loss of the laid state.
TEST(VoicingChoice, AnyChangeByHandLeavesTheVoicingNoLongerLaid) {
  struct Case {
    const char* name;
    void (*act)(ChordEngine&);
  };
  const std::vector<Case> cases = {
      {"string click", [](ChordEngine& e) { e.StrunClick(1); }},
      {"mute button", [](ChordEngine& e) { e.ClickMuteButton(1); }},
      {"barre on a fret", [](ChordEngine& e) { e.Lab1Click(2); }},
      {"barre marker", [](ChordEngine& e) { e.BarreMarkerDblClick(); }},
      {"bass on the tonic", [](ChordEngine& e) { e.N7Click(); }},
      {"another tonic", [](ChordEngine& e) { e.ButDoClick(5); }},
  };
  for (const Case& c : cases) {
    Reports reports;
    auto engine = StartedEngine();
    engine.LayVoicing(2);
    engine.SetObserver(&reports);
    c.act(engine);
    EXPECT_FALSE(engine.LaidVoicing()) << c.name;
    EXPECT_EQ(reports.laid, 1) << c.name;
  }
  // Lifting the barre by its fret number keeps the fingering, but not as laid.
  auto engine = StartedEngine();
  engine.ChooseChord({6, ChordModeCode::Major, ChordTypeCode::Triad});
  engine.LayVoicing(0);  // 133211, the barre on fret 1
  ASSERT_EQ(engine.Fretboard().BarreFret, 1);
  // The frets still equal the voicing, but its barre is gone, so equal frets alone do not make it
  // count as laid.
  engine.Lab1Click(1);
  EXPECT_FALSE(engine.LaidVoicing());
  EXPECT_EQ(Frets(engine), (std::vector<int>{1, 1, 2, 3, 3, 1}));
}

// The place in the list is kept apart from the laid state. It starts before the first voicing, so
// a step back does nothing and a step forward lays index 0; at either end the laid voicing stays.
TEST(VoicingChoice, PageDownAndPageUpGoThroughTheListFromTheVoicingLastLaid) {
  auto engine = StartedEngine();
  const std::size_t size = engine.Voicings().size();
  engine.LayPreviousVoicing();
  EXPECT_FALSE(engine.LaidVoicing()) << "nothing before the first";
  engine.LayNextVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 0U);
  engine.LayNextVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 1U);
  engine.LayPreviousVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 0U);
  engine.LayPreviousVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 0U);

  // A change by hand keeps the place in the list.
  engine.LayVoicing(4);
  engine.StrunClick(1);
  engine.LayNextVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 5U);

  engine.LayVoicing(size - 1);
  engine.LayNextVoicing();
  EXPECT_EQ(engine.LaidVoicing(), size - 1) << "nothing after the last";

  // A new chord starts again before the first.
  engine.ButDoClick(8);
  engine.LayNextVoicing();
  EXPECT_EQ(engine.LaidVoicing(), 0U);
}

// The list depends on the chord, the number of strings and the bass option. Recomputing the
// fingering with those unchanged must not report a new list, even when a chord button is clicked.
TEST(VoicingChoice, ANewListIsReportedOnlyWhenTheChordTheGuitarOrTheBassOptionChanges) {
  Reports reports;
  auto engine = StartedEngine();
  engine.SetObserver(&reports);
  engine.Lab1Click(3);  // a barre recomputes the chord, not the list
  engine.BarreMarkerDblClick();
  EXPECT_EQ(reports.voicings, 0);
  engine.ButDoClick(1);  // the same tonic again
  EXPECT_EQ(reports.voicings, 0);
  engine.N7Click();
  EXPECT_EQ(reports.voicings, 1);
  engine.ButMajClick(ChordModeCode::Minor);
  EXPECT_EQ(reports.voicings, 2);
  // Changing the number of strings takes two calls, the switch and then the new layout; the report
  // is checked once both are done.
  ASSERT_TRUE(engine.N10SevenClick(7));
  engine.LayoutFretboard();
  EXPECT_EQ(reports.voicings, 3);
}

}  // namespace
}  // namespace velmora
