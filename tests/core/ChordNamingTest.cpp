#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChordNaming.h"
#include "core/ChordSymbol.h"
#include "core/FingeringText.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;
using Symbols = std::vector<std::string>;

Symbols SymbolsOf(const std::vector<ChordName>& names, SiLetter si = SiLetter::H) {
  return ChordNameSymbols(names, si);
}

std::vector<NoteNumber> Played(std::string_view frets, int strings = 6) {
  const ParsedFingering parsed = ParseFingering(frets, strings);
  EXPECT_EQ(parsed.error, "") << frets;
  return SoundingNotes(strings, parsed.StringFret);
}

Symbols Names(std::string_view frets, int strings = 6,
              const std::optional<ChordSelection>& selected = std::nullopt) {
  return SymbolsOf(NameChord(Played(frets, strings), selected));
}

// Fingerings as chord books print them (the lowest string first) and every name
// that fits, best first.
TEST(NameChord, FingeringsAndTheirNames) {
  struct Case {
    std::string_view frets;
    Symbols names;
    int strings = 6;
  };
  const std::vector<Case> cases = {
      {"x32010", {"C"}},
      {"032010", {"C/E"}},
      {"320003", {"G"}},
      {"xx0232", {"D"}},
      {"x02220", {"A"}},
      // The sixth without its fifth is a name too, but an inversion ranks after the root position.
      {"x02210", {"Am", "C6/A"}},
      {"133211", {"F"}},
      {"x32310", {"C7"}},  // without its fifth
      {"x02010", {"Am7", "C6/A", "C/A"}},
      {"xx0211", {"Dm7", "F6/D", "F/D"}},
      {"x35453", {"Cmaj7", "Em/C"}},
      {"x32000", {"Cmaj7", "Em/C"}},
      // The diminished seventh is the program's "dim", its lowest note named as the
      // root; the diminished triad has a symbol of its own.
      {"x3424x", {"Cdim", "D#dim/C", "F#dim/C", "Adim/C", "D#m(b5)/C"}},
      {"x3434x", {"Cm7(b5)", "D#m6/C", "D#m/C"}},
      {"x02020", {"A7", "C#m(b5)/A"}},
      // The program's four-note 11 and 13: root, third, seventh and the extension.
      {"x0563x", {"A11"}},
      {"x0567x", {"A13"}},
      {"x0553x", {"Am11", "D7sus4/A", "Gsus4/A"}},
      // The 11 without its ninth, and without its third as it is commonly played;
      // the bass that is the 13's eleventh is not named twice.
      {"x33353", {"C11", "Gm13/C"}},
      {"x33333", {"C11", "A#6/9/C", "Gm11/C", "Gm7/C"}},
      {"xx0010", {"D11", "Cadd9/D", "C/D"}},
      {"xx0230", {"Dsus2", "Asus4/D", "E7sus4/D"}},
      {"x02200", {"Asus2", "Esus4/A", "H7sus4/A"}},
      // The bass outside the chord above it, after the names that hold the bass.
      {"xx3010", {"C/F"}},
      {"x20232", {"Hm7", "D6/H", "D/H"}},
      // Two notes: only a root and its fifth are a chord.
      {"x0x2x0", {"A5"}},
      {"3xx5xx", {"C5/G"}},
      {"xx04xx", {}},  // Ре and Си
      {"x3x2xx", {}},  // До and Ля
      // Notes that fit nothing, a single note, nothing at all.
      {"x0123x", {}},
      {"xx0xxx", {}},
      {"xxxxxx", {}},
      // Seven strings in open G: the open strings are G over its fifth.
      {"0000000", {"G/D"}, 7},
      {"x000000", {"G"}, 7},
      {"5000000", {"G"}, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(c.frets, c.strings), c.names) << c.frets;
  }
}

TEST(NameChord, LettersFollowTheChoiceForSi) {
  EXPECT_EQ(SymbolsOf(NameChord(Played("x20232")), SiLetter::B), (Symbols{"Bm7", "D6/B", "D/B"}));
  EXPECT_EQ(SymbolsOf(NameChord(Played("x2444x")), SiLetter::B), (Symbols{"B"}));
  EXPECT_EQ(Names("x46654"), (Symbols{"C#m", "E6/C#"})) << "sharps only, written after the letter";
}

// E under Ля, До and Соль is Am7/E as well as C6/E: both inversions of the
// program's own chords, equally simple. The chosen chord settles it.
TEST(NameChord, TheSelectedChordWinsATie) {
  EXPECT_EQ(Names("0x5210"), (Symbols{"Am7/E", "C6/E"}));
  EXPECT_EQ(Names("0x5210", 6, ChordSelection{1, Major, Sixth}), (Symbols{"C6/E", "Am7/E"}));
  EXPECT_EQ(Names("0x5210", 6, ChordSelection{10, Minor, Seventh}), (Symbols{"Am7/E", "C6/E"}));
  // The selection settles only ties: a root position stays first.
  EXPECT_EQ(Names("x02010", 6, ChordSelection{1, Major, Sixth}).front(), "Am7");
}

// Every chord the program builds, its notes played from the root up, is named
// first with the symbol the program shows for it.
TEST(NameChord, EveryChordTheProgramBuildsIsNamedWithItsOwnSymbol) {
  for (NoteNumber tonic = 1; tonic <= 12; ++tonic) {
    for (const ChordModeCode mode : {Major, Minor, Dominant}) {
      for (const ChordTypeRow& type : ChordTypes()) {
        const ChordSelection selection{tonic, mode, type.type};
        Chord chord;
        BuildChordNotes(selection, chord);
        const std::vector<NoteNumber> notes(chord.ChordNotes.begin(), chord.ChordNotes.end());
        for (const SiLetter si : {SiLetter::H, SiLetter::B}) {
          std::string symbol(TonicLetter(tonic, si));
          for (char c : ChordSymbolSuffix(selection)) {
            symbol += c == ' ' ? "" : std::string(1, c);
          }
          const auto names = NameChord(notes);
          ASSERT_FALSE(names.empty()) << symbol;
          EXPECT_EQ(ChordNameSymbol(names.front(), si), symbol);
          EXPECT_TRUE(names.front().quality->Own()) << symbol;
          EXPECT_EQ(names.front().quality, QualityOf(type.type, mode)) << symbol;
        }
      }
    }
  }
}

TEST(NameChord, NamesTellRootQualityBassAndOmissions) {
  const auto names = NameChord(Played("x20232"));
  ASSERT_EQ(names.size(), 3U);
  EXPECT_EQ(names[0].root, 12);
  EXPECT_EQ(names[0].quality->code, "m7");
  EXPECT_EQ(names[0].bass, 12);
  EXPECT_FALSE(names[0].overBass);
  EXPECT_EQ(names[2].root, 3);
  EXPECT_EQ(names[2].quality->code, "maj");
  EXPECT_EQ(names[2].bass, 12);
  EXPECT_TRUE(names[2].overBass);
  EXPECT_EQ(NameChord(Played("x32310")).front().omissions, 1) << "C7 without its fifth";
}

TEST(CompareWithSelection, TheBassOrTheWholeNameDiffers) {
  struct Case {
    std::string_view frets;
    ChordSelection selection;
    std::string agrees;
    std::string differs;
  };
  const std::vector<Case> cases = {
      {"x32010", {1, Major, Triad}, "C", ""},
      {"032010", {1, Major, Triad}, "C", "/E"},
      {"xx3010", {1, Major, Triad}, "C", "/F"},  // over a bass outside the chord
      {"x02010", {1, Major, Triad}, "", "Am7"},
      {"x02010", {10, Major, Triad}, "", "Am7"},  // the root agrees, the quality does not
      {"x02010", {10, Minor, Seventh}, "Am7", ""},
      // The dominant mode builds the minor triad for the simple triad.
      {"x02210", {10, Dominant, Triad}, "Am", ""},
      {"x2444x", {12, Major, Triad}, "H", ""},
  };
  for (const auto& c : cases) {
    const auto name = NameChord(Played(c.frets)).front();
    const auto compared = CompareWithSelection(name, c.selection, SiLetter::H);
    EXPECT_EQ(compared.agrees, c.agrees) << c.frets;
    EXPECT_EQ(compared.differs, c.differs) << c.frets;
  }
}

TEST(SoundingNotes, LowestPitchedFirstWhateverTheString) {
  // String 6 on fret 12 sounds above string 5 open.
  EXPECT_EQ(SoundingNotes(6, ParseFingering("12,0,x,x,x,x", 6).StringFret),
            (std::vector<NoteNumber>{10, 5}));
  EXPECT_EQ(Names("12,0,x,x,x,x"), (Symbols{"A5"}));
  EXPECT_EQ(SoundingNotes(6, ParseFingering("x32010", 6).StringFret),
            (std::vector<NoteNumber>{1, 5, 8, 1, 5}));
  EXPECT_EQ(SoundingNotes(7, ParseFingering("0000000", 7).StringFret),
            (std::vector<NoteNumber>{3, 8, 12, 3, 8, 12, 3}));
  EXPECT_TRUE(SoundingNotes(6, ParseFingering("xxxxxx", 6).StringFret).empty());
}

TEST(NoteNames, EachNoteOnceLowestFirst) {
  EXPECT_EQ(NoteNames(Played("x3x2xx")), "До Ля");
  EXPECT_EQ(NoteNames(Played("x32010")), "До Ми Соль");
  EXPECT_EQ(NoteNames({}), "");
}

TEST(ParseFingering, WrittenTogetherOrWithCommas) {
  struct Case {
    std::string_view text;
    int strings;
    std::vector<int> frets;  // string 1 first; -1 muted
  };
  const std::vector<Case> cases = {
      {"x32010", 6, {0, 1, 0, 2, 3, -1}},
      {"X32010", 6, {0, 1, 0, 2, 3, -1}},
      {"x,10,12,12,11,10", 6, {10, 11, 12, 12, 10, -1}},
      {"x, 3, 2, 0, 1, 0", 6, {0, 1, 0, 2, 3, -1}},
      {"24,24,24,24,24,24", 6, {24, 24, 24, 24, 24, 24}},
      {"x000000", 7, {0, 0, 0, 0, 0, 0, -1}},
  };
  for (const auto& c : cases) {
    const ParsedFingering parsed = ParseFingering(c.text, c.strings);
    ASSERT_EQ(parsed.error, "") << c.text;
    std::vector<int> frets;
    for (int s = 1; s <= c.strings; ++s) {
      frets.push_back(parsed.StringFret[s] == MutedFret ? -1 : parsed.StringFret[s]);
    }
    EXPECT_EQ(frets, c.frets) << c.text;
  }
}

TEST(ParseFingering, AWrongCountOrABadFretIsOneLineNamingIt) {
  const std::vector<std::tuple<std::string_view, int, std::string>> cases = {
      {"x3201", 6, "fingering 'x3201' gives 5 strings, the guitar has 6"},
      {"x32010", 7, "fingering 'x32010' gives 6 strings, the guitar has 7"},
      {"", 6, "fingering '' gives 0 strings, the guitar has 6"},
      {"x,25,12,12,11,10", 6, "bad fret '25' for string 5 in 'x,25,12,12,11,10' (0 to 24, or x)"},
      {"x,-1,2,2,1,0", 6, "bad fret '-1' for string 5 in 'x,-1,2,2,1,0' (0 to 24, or x)"},
      {"x,,2,2,1,0", 6, "bad fret '' for string 5 in 'x,,2,2,1,0' (0 to 24, or x)"},
      {"x3201o", 6, "bad fret 'o' for string 1 in 'x3201o' (0 to 24, or x)"},
      {"x,3,2,0,1,0,", 6, "fingering 'x,3,2,0,1,0,' gives 7 strings, the guitar has 6"},
  };
  for (const auto& [text, strings, error] : cases) {
    EXPECT_EQ(ParseFingering(text, strings).error, error);
  }
}

}  // namespace
}  // namespace velmora
