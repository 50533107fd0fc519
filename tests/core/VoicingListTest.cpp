// The list of voicings: the rules that make a voicing playable, checked as
// properties on every list the selection buttons can ask for; whole lists
// counted by hand and by trying every fret of every string; the ranking against
// the textbook open shapes and the common shapes of chord charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ChordFormulas.h"
#include "core/FingeringText.h"
#include "core/VoicingDifficulty.h"
#include "core/VoicingList.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

Chord ChordOf(int tonic, ChordModeCode mode, ChordTypeCode type) {
  Chord chord;
  BuildChordNotes({static_cast<NoteNumber>(tonic), mode, type}, chord);
  return chord;
}

std::vector<std::string> Shapes(const std::vector<Voicing>& list) {
  std::vector<std::string> shapes;
  for (const Voicing& v : list) {
    shapes.push_back(v.Shape());
  }
  return shapes;
}

// --- The rules, written out once more from their statement -----------------------

struct Judged {
  bool playable = false;
  int fingers = 0;
  int barre = 0;
  std::vector<NoteNumber> missing;
  NoteNumber bass = kNoNote;
};

// Judges frets (strings 1..n, MutedFret for a muted string) by the rules alone.
Judged Judge(const Chord& chord, int strings, const PerString<std::uint8_t>& frets) {
  const StringTable& notes = TuningFor(strings);
  const auto& keys = OpenStringNotes(strings);
  Judged j;
  int sounding = 0;
  int exclusives = 0;
  int fretted = 0;
  int lowest = 99;
  int highest = 0;
  int bassKey = 999;
  unsigned heard = 0;  // bit n for note n
  for (int s = 1; s <= strings; ++s) {
    if (frets[s] == MutedFret) {
      continue;
    }
    const NoteNumber note = notes[s][frets[s]];
    if (!chord.ChordNotes.Contains(note)) {
      return j;  // 1: every sounding string plays a chord note
    }
    ++sounding;
    heard |= 1U << note;
    exclusives += note == chord.ExclusiveNote ? 1 : 0;
    if (frets[s] >= 1) {
      ++fretted;
      lowest = std::min<int>(lowest, frets[s]);
      highest = std::max<int>(highest, frets[s]);
    }
    if (keys[s] + frets[s] < bassKey) {
      bassKey = keys[s] + frets[s];
      j.bass = note;
    }
  }
  if (fretted > 0 && highest - lowest > 3) {
    return j;  // 2: within four frets
  }
  // 3: one finger a fretted string, or the barre on the lowest fret as one.
  int atLowest = 0;
  int first = 0;
  int last = 0;
  for (int s = 1; s <= strings; ++s) {
    if (frets[s] != MutedFret && frets[s] == lowest) {
      ++atLowest;
      first = first == 0 ? s : first;
      last = s;
    }
  }
  bool barrePossible = atLowest >= 2;
  for (int s = first + 1; s < last; ++s) {
    barrePossible = barrePossible && frets[s] != MutedFret && frets[s] >= 1;
  }
  if (fretted <= 4) {
    j.fingers = fretted;
  } else if (barrePossible && fretted - atLowest + 1 <= 4) {
    j.fingers = fretted - atLowest + 1;
    j.barre = lowest;
  } else {
    return j;
  }
  if (sounding < (chord.ChordNotes.size() == 2 ? 2 : 3)) {
    return j;  // 4: three strings, two for the power chord
  }
  if (exclusives > 1) {
    return j;  // 5: the sus note once
  }
  const NoteNumber fifth = NoteAbove(chord.Tonic, 7);
  for (NoteNumber note : chord.ChordNotes) {
    if ((heard & (1U << note)) == 0 && !(chord.ChordNotes.size() >= 4 && note == fifth)) {
      j.missing.push_back(note);
    }
  }
  j.playable = true;
  return j;
}

struct Selection {
  int strings;
  bool bassOnTonic;
  int tonic;
  ChordModeCode mode;
  ChordTypeCode type;
};

std::vector<Selection> EverySelection() {
  std::vector<Selection> all;
  for (int strings : {6, 7}) {
    for (bool bass : {false, true}) {
      for (int tonic = 1; tonic <= 12; ++tonic) {
        for (const ChordModeCode mode : {Major, Minor, Dominant}) {
          for (const ChordTypeRow& row : ChordTypes()) {
            all.push_back({strings, bass, tonic, mode, row.type});
          }
        }
      }
    }
  }
  return all;
}

std::string Name(const Selection& s) {
  return std::to_string(s.strings) + " strings, tonic " + std::to_string(s.tonic) + " mode " +
         std::to_string(static_cast<int>(s.mode)) + " type " +
         std::to_string(static_cast<int>(s.type)) + (s.bassOnTonic ? ", bass on the tonic" : "");
}

TEST(VoicingList, EveryListedVoicingKeepsTheRulesForEveryChordOnBothGuitars) {
  for (const Selection& sel : EverySelection()) {
    const Chord chord = ChordOf(sel.tonic, sel.mode, sel.type);
    const auto list = VoicingList(chord, sel.strings, sel.bassOnTonic);
    ASSERT_FALSE(list.empty()) << Name(sel);
    std::set<std::string> seen;
    for (const Voicing& v : list) {
      SCOPED_TRACE(Name(sel) + ": " + v.Shape());
      ASSERT_EQ(v.StringCount, sel.strings);
      for (int s = 1; s <= sel.strings; ++s) {
        ASSERT_TRUE(v.IsMuted(s) || v.StringFret[s] <= kMaxFret);
      }
      const Judged j = Judge(chord, sel.strings, v.StringFret);
      ASSERT_TRUE(j.playable);
      EXPECT_EQ(v.fingers, j.fingers);
      EXPECT_EQ(v.barre, j.barre);
      EXPECT_EQ(std::vector<NoteNumber>(v.missing.begin(), v.missing.end()), j.missing);
      EXPECT_EQ(v.bass, j.bass);
      if (sel.bassOnTonic) {
        EXPECT_EQ(v.bass, chord.Tonic);
      }
      // Every voicing of the list leaves out as few notes as the first.
      EXPECT_EQ(v.missing.size(), list.front().missing.size());
      EXPECT_TRUE(seen.insert(v.Shape()).second) << "listed twice";
      EXPECT_EQ(v.difficulty, VoicingDifficulty(v, chord));
    }
  }
}

TEST(VoicingList, IsRankedEasiestFirstWithTheTonicInTheBassOfTheFirst) {
  for (const Selection& sel : EverySelection()) {
    const Chord chord = ChordOf(sel.tonic, sel.mode, sel.type);
    const auto list = VoicingList(chord, sel.strings, sel.bassOnTonic);
    SCOPED_TRACE(Name(sel));
    const bool rooted = std::any_of(list.begin(), list.end(),
                                    [&](const Voicing& v) { return v.bass == chord.Tonic; });
    if (rooted) {
      EXPECT_EQ(list.front().bass, chord.Tonic);
    }
    // After the first, easiest first.
    for (std::size_t i = 2; i < list.size(); ++i) {
      ASSERT_LE(list[i - 1].difficulty, list[i].difficulty) << list[i].Shape();
    }
  }
}

TEST(VoicingList, WithTheBassOnTheTonicIsTheRootedPartOfTheWholeList) {
  for (const Selection& sel : EverySelection()) {
    if (sel.bassOnTonic) {
      continue;
    }
    const Chord chord = ChordOf(sel.tonic, sel.mode, sel.type);
    std::set<std::string> rooted;
    for (const Voicing& v : VoicingList(chord, sel.strings, false)) {
      if (v.bass == chord.Tonic && v.missing.empty()) {
        rooted.insert(v.Shape());
      }
    }
    const auto bassList = VoicingList(chord, sel.strings, true);
    if (!rooted.empty()) {
      const auto shapes = Shapes(bassList);
      EXPECT_EQ(std::set<std::string>(shapes.begin(), shapes.end()), rooted) << Name(sel);
    }
  }
}

// --- Whole lists -------------------------------------------------------------------

// Tries all 11 frets and the mute on every string.
std::set<std::string> EveryPlayableByTrial(const Chord& chord, int strings, bool bassOnTonic) {
  std::set<std::string> best;
  std::size_t fewest = 99;
  PerString<std::uint8_t> frets{};
  std::vector<int> digit(static_cast<std::size_t>(strings), 0);  // 0..10 a fret, 11 muted
  while (true) {
    for (int s = 1; s <= strings; ++s) {
      const int d = digit[static_cast<std::size_t>(s - 1)];
      frets[s] = static_cast<std::uint8_t>(d == 11 ? MutedFret : d);
    }
    const Judged j = Judge(chord, strings, frets);
    if (j.playable && (!bassOnTonic || j.bass == chord.Tonic) && j.missing.size() <= fewest) {
      if (j.missing.size() < fewest) {
        fewest = j.missing.size();
        best.clear();
      }
      Voicing v;
      v.StringCount = static_cast<std::uint8_t>(strings);
      v.StringFret = frets;
      best.insert(v.Shape());
    }
    std::size_t i = 0;
    while (i < digit.size() && ++digit[i] == 12) {
      digit[i++] = 0;
    }
    if (i == digit.size()) {
      return best;
    }
  }
}

TEST(VoicingList, HoldsEveryPlayableVoicingThatTrialFinds) {
  struct Case {
    const char* name;
    int strings;
    int tonic;
    ChordModeCode mode;
    ChordTypeCode type;
    bool bassOnTonic;
  };
  const std::vector<Case> cases = {
      {"C major", 6, 1, Major, Triad, false},
      {"E5, a power chord of two notes", 6, 5, Major, Fifth, false},
      {"A sus4, its sus note once", 6, 10, Minor, Sus, false},
      {"G7 with the bass on the tonic", 6, 8, Major, Seventh, true},
      {"C 6/9, five notes and a free fifth", 6, 1, Major, SixNine, false},
      {"seven strings, D minor", 7, 3, Minor, Triad, false},
  };
  for (const Case& c : cases) {
    const Chord chord = ChordOf(c.tonic, c.mode, c.type);
    const auto shapes = Shapes(VoicingList(chord, c.strings, c.bassOnTonic));
    EXPECT_EQ(std::set<std::string>(shapes.begin(), shapes.end()),
              EveryPlayableByTrial(chord, c.strings, c.bassOnTonic))
        << c.name;
  }
}

TEST(VoicingList, CountedByHand) {
  // Ре# dim (Ре# Фа# Ля До), bass on the tonic: no open string is a chord note,
  // string 6 and string 1 have no Ре#. With Ре# on string 5 (fret 6) string 6
  // is silent and Фа#, Ля, До come from strings 4 to 1 within four frets; with
  // Ре# on string 4 (fret 1) only xx1212 reaches all three; a Ре# higher up
  // leaves three strings for four notes.
  EXPECT_EQ(Shapes(VoicingList(ChordOf(4, Major, Diminished), 6, true)),
            (std::vector<std::string>{"xx1212", "x64545", "x67575", "x6757x", "x645x5", "x6x575",
                                      "x67x78"}));
  // Ре#m 6/9 (Ре# Фа# Ля# До Фа, the fifth Ля# free), bass on the tonic: Фа and
  // Фа# must sit on different strings within four frets of Ре# on string 5,
  // which only strings 4 and 2 at frets 4 and 6 do, with До on string 3.
  EXPECT_EQ(Shapes(VoicingList(ChordOf(4, Minor, SixNine), 6, true)),
            (std::vector<std::string>{"x6456x"}));
}

TEST(VoicingList, MeasuresWhatItLists) {
  const auto list = VoicingList(ChordOf(6, Major, Triad), 6, false);  // F
  const auto f = std::find_if(list.begin(), list.end(),
                              [](const Voicing& v) { return v.Shape() == "133211"; });
  ASSERT_NE(f, list.end());
  EXPECT_EQ(f->barre, 1);
  EXPECT_EQ(f->fingers, 4);
  EXPECT_EQ(f->Span(), 2);
  EXPECT_EQ(f->lowestFret, 1);
  EXPECT_EQ(f->highestFret, 3);
  EXPECT_EQ(f->bass, 6);
  EXPECT_EQ(f->bassString, 6);
  EXPECT_TRUE(f->missing.empty());

  // Four fretted strings take four fingers of their own; no barre is laid.
  const auto c7 = VoicingList(ChordOf(1, Major, Seventh), 6, false).front();
  EXPECT_EQ(c7.Shape(), "x32310");
  EXPECT_EQ(c7.barre, 0);
  EXPECT_EQ(c7.fingers, 4);
  EXPECT_EQ(c7.missing.size(), 0U) << "the fifth of a four-note chord is free";
}

TEST(VoicingShape, WritesTheLowestStringFirstAsGuitaristsTypeIt) {
  Voicing v;
  v.StringCount = 7;
  v.StringFret = {0, 10, 8, MutedFret, 9, 10, 0, MutedFret};
  EXPECT_EQ(v.Shape(), "x,0,10,9,x,8,10");
  EXPECT_EQ(ParseFingering(v.Shape(), 7).StringFret, v.StringFret);
  v.StringFret[1] = 3;
  v.StringFret[5] = 1;
  EXPECT_EQ(v.Shape(), "x019x83");
}

// --- Ranking -----------------------------------------------------------------------

struct Expected {
  const char* name;
  int tonic;
  ChordModeCode mode;
  ChordTypeCode type;
  std::vector<std::string> shapes;  // any of these
};

// The textbook open shapes: each must open its chord's list.
const std::vector<Expected> kTextbook = {
    {"C", 1, Major, Triad, {"x32010"}},
    {"A", 10, Major, Triad, {"x02220"}},
    {"G", 8, Major, Triad, {"320003", "320033"}},
    {"E", 5, Major, Triad, {"022100"}},
    {"D", 3, Major, Triad, {"xx0232"}},
    {"Am", 10, Minor, Triad, {"x02210"}},
    {"Em", 5, Minor, Triad, {"022000"}},
    {"Dm", 3, Minor, Triad, {"xx0231"}},
    {"A7", 10, Major, Seventh, {"x02020"}},
    {"E7", 5, Major, Seventh, {"020100"}},
    {"D7", 3, Major, Seventh, {"xx0212"}},
    {"G7", 8, Major, Seventh, {"320001"}},
    {"C7", 1, Major, Seventh, {"x32310"}},
    {"B7", 12, Major, Seventh, {"x21202"}},
    {"Am7", 10, Minor, Seventh, {"x02010"}},
    {"Em7", 5, Minor, Seventh, {"020000", "022030", "020030"}},
    {"Dm7", 3, Minor, Seventh, {"xx0211"}},
    {"Cmaj7", 1, Major, MajorSeventh, {"x32000"}},
    {"Fmaj7", 6, Major, MajorSeventh, {"xx3210"}},
    {"Amaj7", 10, Major, MajorSeventh, {"x02120"}},
    {"Dmaj7", 3, Major, MajorSeventh, {"xx0222"}},
    {"F", 6, Major, Triad, {"133211"}},
    {"Bm", 12, Minor, Triad, {"x24432", "x20402"}},
    {"Asus4", 10, Minor, Sus, {"x02230"}},
    {"Dsus2", 3, Major, Sus, {"xx0230"}},
    {"Dsus4", 3, Minor, Sus, {"xx0233"}},
    {"Esus4", 5, Minor, Sus, {"022200"}},
    {"E5", 5, Major, Fifth, {"022xxx"}},
    {"A5", 10, Major, Fifth, {"x022xx"}},
};

TEST(VoicingRanking, TheTextbookOpenShapeComesFirst) {
  for (const Expected& e : kTextbook) {
    const auto list = VoicingList(ChordOf(e.tonic, e.mode, e.type), 6, false);
    ASSERT_FALSE(list.empty()) << e.name;
    EXPECT_NE(std::find(e.shapes.begin(), e.shapes.end(), list.front().Shape()), e.shapes.end())
        << e.name << " opens with " << list.front().Shape();
  }
}

// Common fingerings as the usual chord charts print them, gathered apart from
// the ranking's tuning. Where a chart's shape breaks a rule of this program
// (Csus4 x33011 plays the sus note twice; the ninths without their fifth) the
// shape a guitarist would play under that rule stands beside or instead of it.
const std::vector<Expected> kChartShapes = {
    {"C", 1, Major, Triad, {"x32010"}},
    {"C#", 2, Major, Triad, {"x46664"}},
    {"D", 3, Major, Triad, {"xx0232"}},
    {"Eb", 4, Major, Triad, {"x68886", "xx1343"}},
    {"E", 5, Major, Triad, {"022100"}},
    {"F", 6, Major, Triad, {"133211"}},
    {"F#", 7, Major, Triad, {"244322"}},
    {"G", 8, Major, Triad, {"320003", "320033"}},
    {"Ab", 9, Major, Triad, {"466544"}},
    {"A", 10, Major, Triad, {"x02220"}},
    {"Bb", 11, Major, Triad, {"x13331"}},
    {"B", 12, Major, Triad, {"x24442"}},
    {"Cm", 1, Minor, Triad, {"x35543"}},
    {"C#m", 2, Minor, Triad, {"x46654"}},
    {"Dm", 3, Minor, Triad, {"xx0231"}},
    {"Ebm", 4, Minor, Triad, {"x68876", "xx1342"}},
    {"Em", 5, Minor, Triad, {"022000"}},
    {"Fm", 6, Minor, Triad, {"133111"}},
    {"F#m", 7, Minor, Triad, {"244222"}},
    {"Gm", 8, Minor, Triad, {"355333"}},
    {"G#m", 9, Minor, Triad, {"466444"}},
    {"Am", 10, Minor, Triad, {"x02210"}},
    {"Bbm", 11, Minor, Triad, {"x13321"}},
    {"Bm", 12, Minor, Triad, {"x24432"}},
    {"C7", 1, Major, Seventh, {"x32310"}},
    {"C#7", 2, Major, Seventh, {"x46464"}},
    {"D7", 3, Major, Seventh, {"xx0212"}},
    {"Eb7", 4, Major, Seventh, {"x68686", "xx1323"}},
    {"E7", 5, Major, Seventh, {"020100", "022130"}},
    {"F7", 6, Major, Seventh, {"131211"}},
    {"F#7", 7, Major, Seventh, {"242322"}},
    {"G7", 8, Major, Seventh, {"320001"}},
    {"Ab7", 9, Major, Seventh, {"464544"}},
    {"A7", 10, Major, Seventh, {"x02020", "x02223"}},
    {"Bb7", 11, Major, Seventh, {"x13131"}},
    {"B7", 12, Major, Seventh, {"x21202"}},
    {"Cm7", 1, Minor, Seventh, {"x35343"}},
    {"C#m7", 2, Minor, Seventh, {"x46454"}},
    {"Dm7", 3, Minor, Seventh, {"xx0211"}},
    {"Ebm7", 4, Minor, Seventh, {"x68676", "xx1322"}},
    {"Em7", 5, Minor, Seventh, {"020000", "022030"}},
    {"Fm7", 6, Minor, Seventh, {"131111"}},
    {"F#m7", 7, Minor, Seventh, {"242222"}},
    {"Gm7", 8, Minor, Seventh, {"353333"}},
    {"G#m7", 9, Minor, Seventh, {"464444"}},
    {"Am7", 10, Minor, Seventh, {"x02010"}},
    {"Bbm7", 11, Minor, Seventh, {"x13121"}},
    {"Bm7", 12, Minor, Seventh, {"x20202", "x24232"}},
    {"Cmaj7", 1, Major, MajorSeventh, {"x32000"}},
    {"C#maj7", 2, Major, MajorSeventh, {"x46564"}},
    {"Dmaj7", 3, Major, MajorSeventh, {"xx0222"}},
    {"Ebmaj7", 4, Major, MajorSeventh, {"x68786", "xx1333"}},
    {"Emaj7", 5, Major, MajorSeventh, {"021100"}},
    {"Fmaj7", 6, Major, MajorSeventh, {"xx3210"}},
    {"F#maj7", 7, Major, MajorSeventh, {"243322", "2x332x"}},
    {"Gmaj7", 8, Major, MajorSeventh, {"320002"}},
    {"Abmaj7", 9, Major, MajorSeventh, {"465544", "4x554x"}},
    {"Amaj7", 10, Major, MajorSeventh, {"x02120"}},
    {"Bbmaj7", 11, Major, MajorSeventh, {"x13231"}},
    {"Bmaj7", 12, Major, MajorSeventh, {"x24342"}},
    {"Csus4", 1, Minor, Sus, {"x33011", "x3301x"}},
    {"Dsus4", 3, Minor, Sus, {"xx0233"}},
    {"Esus4", 5, Minor, Sus, {"022200"}},
    {"Fsus4", 6, Minor, Sus, {"133311"}},
    {"Gsus4", 8, Minor, Sus, {"330013", "3x0013"}},
    {"Asus4", 10, Minor, Sus, {"x02230"}},
    {"Bsus4", 12, Minor, Sus, {"x24452"}},
    {"Csus2", 1, Major, Sus, {"x30013", "x35533"}},
    {"Dsus2", 3, Major, Sus, {"xx0230"}},
    {"Gsus2", 8, Major, Sus, {"300033", "3x0233"}},
    {"Asus2", 10, Major, Sus, {"x02200"}},
    {"Bsus2", 12, Major, Sus, {"x24422"}},
    {"E5", 5, Major, Fifth, {"022xxx", "02xxxx"}},
    {"F5", 6, Major, Fifth, {"133xxx", "13xxxx"}},
    {"F#5", 7, Major, Fifth, {"244xxx"}},
    {"G5", 8, Major, Fifth, {"355xxx"}},
    {"A5", 10, Major, Fifth, {"x022xx", "x02xxx"}},
    {"B5", 12, Major, Fifth, {"x244xx"}},
    {"C5", 1, Major, Fifth, {"x355xx"}},
    {"D5", 3, Major, Fifth, {"xx023x", "x577xx"}},
    {"C6", 1, Major, Sixth, {"x32210", "x35555"}},
    {"D6", 3, Major, Sixth, {"xx0202"}},
    {"E6", 5, Major, Sixth, {"022120"}},
    {"G6", 8, Major, Sixth, {"320000"}},
    {"A6", 10, Major, Sixth, {"x02222"}},
    {"Am6", 10, Minor, Sixth, {"x02212"}},
    {"Dm6", 3, Minor, Sixth, {"xx0201"}},
    {"Em6", 5, Minor, Sixth, {"022020"}},
    {"Ddim7", 3, Major, Diminished, {"xx0101"}},
    {"Edim7", 5, Major, Diminished, {"012020"}},
    {"Adim7", 10, Major, Diminished, {"x01212"}},
    {"Bdim7", 12, Major, Diminished, {"x2313x", "x20101"}},
    {"Caug", 1, Major, Augmented, {"x32110"}},
    {"Eaug", 5, Major, Augmented, {"032110"}},
    {"Gaug", 8, Major, Augmented, {"321003"}},
    {"Aaug", 10, Major, Augmented, {"x03221"}},
    {"Daug", 3, Major, Augmented, {"xx0332"}},
    {"C9 (no fifth)", 1, Dominant, Ninth, {"x3233x"}},
    {"D9 (no fifth)", 3, Dominant, Ninth, {"x5455x"}},
    {"Em9", 5, Minor, Ninth, {"022032"}},
    {"C6/9", 1, Major, SixNine, {"x32233"}},
};

TEST(VoicingRanking, PutsTheChartsCommonShapeAmongTheFirstThreeForNearlyEveryChord) {
  int amongFirstThree = 0;
  std::string missed;
  for (const Expected& e : kChartShapes) {
    const auto list = VoicingList(ChordOf(e.tonic, e.mode, e.type), 6, false);
    const auto end =
        list.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, list.size()));
    const bool found = std::any_of(list.begin(), end, [&](const Voicing& v) {
      return std::find(e.shapes.begin(), e.shapes.end(), v.Shape()) != e.shapes.end();
    });
    amongFirstThree += found ? 1 : 0;
    if (!found) {
      missed += std::string(" ") + e.name;
    }
  }
  // 93 of the 101 when the model was written. The eight it missed: C9, D9, Em9
  // and C6/9, whose open voicings without the free fifth come first; C#m and
  // C#m7 (an open x42100 family first); Gsus4 (330033 first) and Bsus4 (x24400).
  EXPECT_GE(amongFirstThree, 90) << "missed:" << missed;
}

}  // namespace
}  // namespace velmora
