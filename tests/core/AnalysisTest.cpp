/*
 * Checks the verdict that the chord engine reaches after a change of the board: which chord notes
 * are missing, which strings carry a repeat or the bass, whether to play, and how the sounding
 * notes are named. The tests start an engine on a given board, act on it through its click and
 * choice methods, and read CurrentVerdict. The engine keeps its state between actions, so the
 * longer tests depend on the order of their calls.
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

using Marks = std::vector<StringMark>;
constexpr auto N = StringMark::Normal;
constexpr auto R = StringMark::Red;
constexpr auto B = StringMark::Blue;

// The marks are indexed by string number from 1, so the copy skips entry 0 and takes entries 1 to
// StringCount: for six strings, six marks with string 1 first.
Marks MarksOf(const ChordEngine& engine) {
  const auto& m = engine.CurrentVerdict().marks;
  return {m.begin() + 1, m.begin() + engine.Fretboard().StringCount + 1};
}

struct AnalysisCase {
  const char* name;
  Board board;
  ChordSelection chord;
  std::vector<int> muteClicks;
  std::string text;
  Marks marks;
};

// The texts are compared to the last character: the list of missing notes ends in a carriage
// return, also when a repeat follows it, and the repeat line has no ending.
TEST(AnalyzeVoicing, ReportsMissingNotesRepeatsAndTheBass) {
  const std::vector<AnalysisCase> cases = {
      {"everything sounds", {}, {1, Major, Triad}, {}, "", {N, N, N, N, N, N}},
      {"bass string is blue", {.bassOnTonic = true}, {1, Major, Triad}, {}, "", {N, N, N, N, B, N}},
      {"C maj7 lacks its root",
       {},
       {1, Major, MajorSeventh},
       {},
       "Недостающие ноты:   До\r",
       {N, N, N, N, N, N}},
      {"sus4 repeats Фа on three strings",
       {},
       {1, Minor, Sus},
       {},
       "Недопустимый повтор ноты  Фа",
       {R, N, N, R, N, R}},
      {"a blue bass with red repeats",
       {.bassOnTonic = true},
       {1, Minor, Sus},
       {},
       "Недопустимый повтор ноты  Фа",
       {R, N, N, R, B, N}},
      {"a missing note and a repeat",
       {},
       {1, Minor, Sus},
       {3},
       "Недостающие ноты:   Соль\rНедопустимый повтор ноты  Фа",
       {R, N, N, R, N, R}},
      {"two missing notes in chord order",
       {},
       {1, Major, Triad},
       {1, 3, 4, 6},
       "Недостающие ноты:   Ми  Соль\r",
       {N, N, N, N, N, N}},
      {"a sus note on one string is no repeat", {}, {1, Major, Sus}, {}, "", {N, N, N, N, N, N}},
      {"a muted string plays no note",
       {},
       {1, Major, Triad},
       {2, 5},
       "Недостающие ноты:   До\r",
       {N, N, N, N, N, N}},
  };
  for (const auto& c : cases) {
    auto engine = StartedEngine(c.board);
    engine.ChooseChord(c.chord);
    for (int s : c.muteClicks) {
      engine.ClickMuteButton(s);
    }
    EXPECT_EQ(engine.CurrentVerdict().absentText, c.text) << c.name;
    EXPECT_EQ(MarksOf(engine), c.marks) << c.name;
  }
}

// These frets explain the case of a blue bass with red repeats above: Фа sounds on string 1 at
// fret 1 and on string 4 at fret 3, while string 5 at fret 3 is До, the bass.
TEST(AnalyzeVoicing, SusFretsAreAsTheSearchFindsThem) {
  auto engine = StartedEngine({.bassOnTonic = true});
  engine.ChooseChord({1, Minor, Sus});
  EXPECT_EQ(Frets(engine), (std::vector<int>{1, 1, 0, 3, 3, X}));
}

TEST(AnalyzeVoicing, StringSevenTakesNoPartOnASixStringGuitar) {
  auto engine = StartedEngine({.strings = 7, .frets = 10, .bassOnTonic = true});
  engine.ChooseChord({1, Major, MajorSeventh});
  // String 7 must sound До first; otherwise the missing До at the end would prove nothing about
  // the switch to six strings.
  ASSERT_EQ(engine.Fretboard().StringFret[7], 10) << "string 7 reaches До at fret 10";
  engine.N7Click();
  ASSERT_TRUE(engine.N10SevenClick(6));
  engine.LayoutFretboard();
  EXPECT_EQ(engine.CurrentVerdict().absentText, "Недостающие ноты:   До\r");
}

TEST(AnalyzeVoicing, AsksToPlayOnlyWithAutomaticSound) {
  struct Counter : ChordEngineObserver {
    int plays = 0;
    void PlayChord() override { ++plays; }
  } counter;
  // The engine is given the address of the observer, so counter is declared first and destroyed
  // last.
  auto engine = StartedEngine();
  engine.SetObserver(&counter);
  engine.StrunClick(1);
  EXPECT_EQ(counter.plays, 0);
  EXPECT_FALSE(engine.CurrentVerdict().play);
  engine.SetAutoSound(true);
  engine.StrunClick(1);
  engine.ButDoClick(3);
  EXPECT_EQ(counter.plays, 2) << "every analysis plays the chord anew";
}

// Every change of the board ends in the analysis, and the analysis names what sounds.
TEST(AnalyzeVoicing, NamesWhatSoundsAfterEveryChange) {
  auto engine = StartedEngine();
  const auto sounding = [&engine] {
    return ChordNameSymbols(engine.CurrentVerdict().soundingNames, engine.Si());
  };
  using Symbols = std::vector<std::string>;
  EXPECT_EQ(sounding(), Symbols{"C/E"}) << "the open sixth string puts Ми in the bass";
  engine.ClickMuteButton(6);
  EXPECT_EQ(sounding(), Symbols{"C"});
  engine.StrunClick(1);  // Ми to Соль
  EXPECT_EQ(sounding(), Symbols{"C"});
  engine.ClickMuteButton(3);
  // Muting strings 3 and 1 leaves До, Ми and До: two different notes that are not a root and its
  // fifth, so the list of names is empty.
  engine.ClickMuteButton(1);
  EXPECT_EQ(NoteNames(engine.CurrentVerdict().sounding), "До Ми") << "x32x1x";
  EXPECT_TRUE(engine.CurrentVerdict().soundingNames.empty());
  engine.Lab1Click(3);
  EXPECT_EQ(sounding(), (Symbols{"C/G"}));
  engine.ButDoClick(10);
  engine.ButMajClick(Minor);
  // Ля, До and Ми make Am and also C6 without its fifth, Соль; with Ми lowest, both are named over
  // that bass.
  EXPECT_EQ(sounding(), (Symbols{"Am/E", "C6/E"}));
}

// A voicing laid from the list is a change of the board like any other.
TEST(AnalyzeVoicing, NamesEveryVoicingLaidFromTheList) {
  auto engine = StartedEngine();
  engine.LayVoicing(0);  // До major: x32010
  EXPECT_EQ(ChordNameSymbols(engine.CurrentVerdict().soundingNames, engine.Si()),
            std::vector<std::string>{"C"});
  for (std::size_t i = 0; i < engine.Voicings().size(); ++i) {
    engine.LayVoicing(i);
    const auto& v = engine.Voicings()[i];
    // The expected names are worked out from the voicing itself, with the engine's own selection
    // because it settles ties in the order of names.
    EXPECT_EQ(engine.CurrentVerdict().soundingNames,
              NameChord(SoundingNotes(v.StringCount, v.StringFret), engine.Selection()))
        << v.Shape();
  }
}

}  // namespace
}  // namespace velmora
