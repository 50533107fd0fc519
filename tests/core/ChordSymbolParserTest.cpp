/*
 * Checks the reading of typed chord symbols, one at a time and as a list. A text and the letter
 * chosen for Си go in; a ParsedChord comes out, holding either root, quality, notes and bass, or
 * an error and the part that was not read. A table fixes the accepted spellings, and two round
 * trips feed the parser what the naming and the window write. The remaining tests cover refusals
 * with their messages and the splitting of a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChordNaming.h"
#include "core/ChordSymbol.h"
#include "core/ChordSymbolParser.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;
using Notes = std::vector<NoteNumber>;

// Symbols as guitarists write them, and the notes they stand for, root first.
TEST(ParseChordSymbol, SymbolsAndTheirNotes) {
  // Notes are numbered 1 to 12 from C, and a sum past 12 starts again at 1. Am has its root on 10,
  // so the intervals 0, 3 and 7 give 10, 13 and 17, which become 10, 1 and 5.
  struct Case {
    std::string_view symbol;
    // Decides what the letter B means: note 12 when set to B, note 11 when set to H. The letter H
    // is note 12 under both settings.
    SiLetter si;
    std::string_view code;
    // The order is that of the intervals, not of the note numbers. C9 ends with 3 because its
    // ninth, 14 semitones above note 1, comes last.
    Notes notes;
    NoteNumber bass = 0;  // 0: the root
  };
  constexpr SiLetter H = SiLetter::H;
  constexpr SiLetter B = SiLetter::B;
  // A quality of the program's own gives the notes its buttons build, which may be fewer than the
  // table row holds: C11 is {1, 5, 11, 6}, without the fifth 8 and the ninth 3. Other qualities
  // give their full row, as C9(#11) does with six notes.
  const std::vector<Case> cases = {
      {"Am", H, "min", {10, 1, 5}},
      {"F", H, "maj", {6, 10, 1}},
      {"C", H, "maj", {1, 5, 8}},
      {"G7", H, "7", {8, 12, 3, 6}},
      {"H7", H, "7", {12, 4, 7, 10}},
      {"Em", H, "min", {5, 8, 12}},
      {"Cmaj7", H, "maj7", {1, 5, 8, 12}},
      {"CM7", H, "maj7", {1, 5, 8, 12}},
      // The letter for Си as set; while it is H, B alone is Ля#, as Russian books write it.
      {"B7", B, "7", {12, 4, 7, 10}},
      {"H7", B, "7", {12, 4, 7, 10}},
      {"B7", H, "7", {11, 3, 6, 9}},
      {"Hb", H, "maj", {11, 3, 6}},
      {"Bb", B, "maj", {11, 3, 6}},
      {"Ebm", H, "min", {4, 7, 11}},
      {"C#m7", H, "m7", {2, 5, 9, 12}},
      {"F#", H, "maj", {7, 11, 2}},
      // The window's own symbol, with its blanks.
      {"Cm 7", H, "m7", {1, 4, 8, 11}},
      {"C#  m 7 ", H, "m7", {2, 5, 9, 12}},
      {"Cmaj 7", H, "maj7", {1, 5, 8, 12}},
      {"Cm/maj7", H, "mmaj7", {1, 4, 8, 12}},
      {"Cm/maj 7", H, "mmaj7", {1, 4, 8, 12}},
      {"CmM7", H, "mmaj7", {1, 4, 8, 12}},
      {"C6/9", H, "69", {1, 5, 8, 10, 3}},
      {"C69", H, "69", {1, 5, 8, 10, 3}},
      {"Cm6/9", H, "m69", {1, 4, 8, 10, 3}},
      {"Cm6", H, "m6", {1, 4, 8, 10}},
      {"Csus", H, "sus4", {1, 6, 8}},
      {"Csus2", H, "sus2", {1, 3, 8}},
      {"Caug", H, "aug", {1, 5, 9}},
      {"C+", H, "aug", {1, 5, 9}},
      {"C5", H, "5", {1, 8}},
      // The program's "dim" is the diminished seventh; the triad has its own symbol.
      {"Cdim", H, "dim7", {1, 4, 7, 10}},
      {"Cdim7", H, "dim7", {1, 4, 7, 10}},
      {"Cm(b5)", H, "dim3", {1, 4, 7}},
      {"Cmb5", H, "dim3", {1, 4, 7}},
      {"Cm-5", H, "dim3", {1, 4, 7}},
      {"Cm7(b5)", H, "m7b5", {1, 4, 7, 11}},
      {"Cm7b5", H, "m7b5", {1, 4, 7, 11}},
      {"Cm7-5", H, "m7b5", {1, 4, 7, 11}},
      // The program's own ninth, eleventh and thirteenth as it builds them.
      {"C9", H, "9", {1, 5, 11, 3}},
      {"Cmaj9", H, "maj9", {1, 5, 8, 12, 3}},
      {"Cm9", H, "m9", {1, 4, 8, 11, 3}},
      {"C11", H, "11", {1, 5, 11, 6}},
      {"Cm11", H, "m11", {1, 4, 11, 6}},
      {"C13", H, "13", {1, 5, 11, 10}},
      {"Cmaj13", H, "maj13", {1, 5, 12, 10}},
      {"C9sus4", H, "11no3", {1, 8, 11, 3, 6}},
      {"C7sus4", H, "7sus4", {1, 6, 8, 11}},
      {"Cadd9", H, "add9", {1, 5, 8, 3}},
      {"Cm(add9)", H, "madd9", {1, 4, 8, 3}},
      {"Cmadd9", H, "madd9", {1, 4, 8, 3}},
      {"C7(b5)", H, "7b5", {1, 5, 7, 11}},
      {"C7+5", H, "7#5", {1, 5, 9, 11}},
      {"C7(#5)", H, "7#5", {1, 5, 9, 11}},
      {"Cmaj7(#5)", H, "maj7#5", {1, 5, 9, 12}},
      {"Cm/maj9", H, "mmaj9", {1, 4, 8, 12, 3}},
      {"C7(b9)", H, "7b9", {1, 5, 8, 11, 2}},
      {"C7-9", H, "7b9", {1, 5, 8, 11, 2}},
      {"C7#9", H, "7#9", {1, 5, 8, 11, 4}},
      {"C9(#11)", H, "9#11", {1, 5, 8, 11, 3, 7}},
      // A bass after the last slash, inside the chord or under it.
      {"C/E", H, "maj", {1, 5, 8}, 5},
      {"C/F", H, "maj", {1, 5, 8}, 6},
      {"C6/9/E", H, "69", {1, 5, 8, 10, 3}, 5},
      {"Hm7/A", H, "m7", {12, 3, 7, 10}, 10},
      {"Am/C#", H, "min", {10, 1, 5}, 2},
      {"C/B", H, "maj", {1, 5, 8}, 11},
      {"C/B", B, "maj", {1, 5, 8}, 12},
  };
  for (const auto& c : cases) {
    const ParsedChord chord = ParseChordSymbol(c.symbol, c.si);
    // An ASSERT, because the lines below dereference the quality, which is null for a symbol that
    // was not read.
    ASSERT_TRUE(chord.Read()) << c.symbol << ": "
                              << ChordSymbolErrorText(chord, MessageLanguage::English);
    EXPECT_EQ(chord.quality->code, c.code) << c.symbol;
    EXPECT_EQ(chord.notes, c.notes) << c.symbol;
    EXPECT_EQ(chord.root, c.notes.front()) << c.symbol;
    // Without a slash the bass is the root, so the table's 0 is replaced by the first note before
    // comparing.
    EXPECT_EQ(chord.bass, c.bass == 0 ? c.notes.front() : c.bass) << c.symbol;
    // A selection is a setting of the buttons, so it is present exactly when the quality is one
    // they can build. Code that dereferences it must first know that the quality is an own one.
    EXPECT_EQ(chord.selection.has_value(), chord.quality->Own()) << c.symbol;
  }
}

// Every name the naming writes reads back as the same root, quality and bass;
// only the 11 without its third is read as the program's own 11, whose symbol it shares.
TEST(ParseChordSymbol, ReadsBackEveryNameTheNamingWrites) {
  for (const SiLetter si : {SiLetter::H, SiLetter::B}) {
    for (NoteNumber root = 1; root <= 12; ++root) {
      // Taken by reference, since the name built below keeps the address of the row.
      for (const ChordQualityRow& q : ChordQualities()) {
        // The second bass lies four semitones above the root. That is a chord note for "maj" but a
        // foreign one for "min", so basses inside and outside the chord are both tried.
        for (const NoteNumber bass : {root, NoteAbove(root, 4)}) {
          const ChordName name{.root = root, .quality = &q, .bass = bass};
          const std::string symbol = ChordNameSymbol(name, si);
          // Writing and reading must use the same letter setting: "B" written for note 12 would be
          // read as note 11 under H. Nor may the naming write "Bb" under H, because the parser
          // refuses it as ambiguous.
          const ParsedChord chord = ParseChordSymbol(symbol, si);
          ASSERT_TRUE(chord.Read()) << symbol;
          EXPECT_EQ(chord.root, root) << symbol;
          EXPECT_EQ(chord.bass, bass) << symbol;
          EXPECT_EQ(chord.quality->code, q.code == "11no3" ? "11" : q.code) << symbol;
        }
      }
    }
  }
}

// The symbol the window shows for every selection reads back as the notes it builds.
TEST(ParseChordSymbol, ReadsTheWindowsOwnSymbols) {
  for (const SiLetter si : {SiLetter::H, SiLetter::B}) {
    for (NoteNumber tonic = 1; tonic <= 12; ++tonic) {
      for (const ChordModeCode mode : {Major, Minor, Dominant}) {
        for (const ChordTypeRow& type : ChordTypes()) {
          const ChordSelection selection{tonic, mode, type.type};
          // The letter and the suffix are joined as the window shows them, the sharp being part of
          // the suffix. Tonic 2 with a minor seventh gives "C" and "#  m 7 ", hence "C#  m 7 ".
          const std::string symbol =
              std::string(TonicLetter(tonic, si)) + ChordSymbolSuffix(selection);
          Chord built;
          BuildChordNotes(selection, built);
          const ParsedChord chord = ParseChordSymbol(symbol, si);
          ASSERT_TRUE(chord.Read()) << symbol;
          EXPECT_EQ(chord.notes, Notes(built.ChordNotes.begin(), built.ChordNotes.end())) << symbol;
          Chord rebuilt;
          // The selection that was read may differ from the one written, as the seventh has the
          // same symbol in the major and the dominant mode. So the chord is built again and its
          // notes are compared, not the selections.
          BuildChordNotes(*chord.selection, rebuilt);
          EXPECT_EQ(rebuilt.ChordNotes, built.ChordNotes) << symbol;
        }
      }
    }
  }
}

TEST(ParseChordSymbol, ASymbolItCannotReadIsNamedWithTheReason) {
  // A refused symbol, the reason for it, and the piece of text that the message will quote.
  struct Case {
    std::string_view symbol;
    SiLetter si;
    ChordSymbolError error;
    // Without a root this is the whole symbol; with an unknown quality it is what follows the
    // root; with a bad bass it is what follows the slash.
    std::string unread;
  };
  // The error depends on how far the reading got. In "C##" the first sharp belongs to the root and
  // only the second is left over. After a slash, the capital in "C/Q" counts as an attempt at a
  // bass, while in "C/e" and "H7/" the slash stays with the unknown quality. "C7#11" is refused as
  // a whole, with no fallback to C7.
  const std::vector<Case> cases = {
      {"", SiLetter::H, ChordSymbolError::Empty, ""},
      {"   ", SiLetter::H, ChordSymbolError::Empty, ""},
      {"x7", SiLetter::H, ChordSymbolError::NoRoot, "x7"},
      {"am", SiLetter::H, ChordSymbolError::NoRoot, "am"},
      {"Ля", SiLetter::H, ChordSymbolError::NoRoot, "Ля"},
      {"Bb", SiLetter::H, ChordSymbolError::AmbiguousB, "Bb"},
      {"C/Bb", SiLetter::H, ChordSymbolError::AmbiguousB, "Bb"},
      {"Cxyz", SiLetter::H, ChordSymbolError::UnknownQuality, "xyz"},
      {"C7#11", SiLetter::H, ChordSymbolError::UnknownQuality, "7#11"},
      {"C##", SiLetter::H, ChordSymbolError::UnknownQuality, "#"},
      {"H7/", SiLetter::H, ChordSymbolError::UnknownQuality, "7/"},
      {"C/e", SiLetter::H, ChordSymbolError::UnknownQuality, "/e"},
      {"C/Q", SiLetter::H, ChordSymbolError::BadBass, "Q"},
      {"C/E#7", SiLetter::H, ChordSymbolError::BadBass, "E#7"},
  };
  for (const auto& c : cases) {
    const ParsedChord chord = ParseChordSymbol(c.symbol, c.si);
    EXPECT_FALSE(chord.Read()) << c.symbol;
    EXPECT_EQ(chord.error, c.error) << c.symbol;
    EXPECT_EQ(chord.unread, c.unread) << c.symbol;
    // A refusal leaves no half-read chord behind: notes and quality stay empty even where the root
    // itself was understood, as in "Cxyz".
    EXPECT_TRUE(chord.notes.empty()) << c.symbol;
    EXPECT_EQ(chord.quality, nullptr) << c.symbol;
  }
  // Gives the Russian message first and the English one second, both made from the same parsed
  // chord.
  const auto messages = [](std::string_view symbol) {
    const ParsedChord chord = ParseChordSymbol(symbol, SiLetter::H);
    return std::make_pair(ChordSymbolErrorText(chord, MessageLanguage::Russian),
                          ChordSymbolErrorText(chord, MessageLanguage::English));
  };
  EXPECT_EQ(messages("Cxyz"),
            std::make_pair(std::string("Аккорд 'Cxyz' не прочитан: неизвестный вид аккорда 'xyz'"),
                           std::string("chord symbol 'Cxyz': unknown chord quality 'xyz'")));
  EXPECT_EQ(messages("C/Q").first, "Аккорд 'C/Q' не прочитан: 'Q' после косой черты — не нота");
  EXPECT_EQ(messages("Bb").second, "chord symbol 'Bb': while Си is written H, B alone is Ля# (A#)");
  EXPECT_EQ(messages("x7").second,
            "chord symbol 'x7': a symbol starts with a capital note letter: C D E F G A H or B");
  EXPECT_EQ(messages("Am").first, "") << "a symbol that was read has no message";
  // A control character in what was typed is shown as its escape.
  EXPECT_EQ(messages("C\x1b[2J").second,
            "chord symbol 'C\\x1b[2J': unknown chord quality '\\x1b[2J'");
}

TEST(ParseChordList, EverySymbolGetsItsOwnResult) {
  // Turns each result into one word. A chord that was read is written anew from its root, quality
  // and bass, which shows that it was understood and not just copied; one that was not read keeps
  // its text behind a question mark.
  const auto symbols = [](std::string_view text) {
    std::vector<std::string> read;
    for (const ParsedChord& chord : ParseChordList(text, SiLetter::H)) {
      read.push_back(
          chord.Read()
              ? ChordNameSymbol({.root = chord.root, .quality = chord.quality, .bass = chord.bass},
                                SiLetter::H)
              : "?" + chord.symbol);
    }
    return read;
  };
  using Symbols = std::vector<std::string>;
  EXPECT_EQ(symbols("Am F C G7"), (Symbols{"Am", "F", "C", "G7"}));
  // A run of separators counts as one, so the blank, bar and blank before Cmaj7 add no empty
  // entries. Blanks divide symbols here, whereas ParseChordSymbol takes "Cm 7" as a single chord.
  EXPECT_EQ(symbols("H7, Em | Cmaj7"), (Symbols{"H7", "Em", "Cmaj7"}));
  EXPECT_EQ(symbols("  Dm7;G7\tC/E\n"), (Symbols{"Dm7", "G7", "C/E"}));
  EXPECT_EQ(symbols("Am Fxyz C"), (Symbols{"Am", "?Fxyz", "C"})) << "the rest is still read";
  // Separators alone give an empty list, not one entry with the Empty error.
  EXPECT_TRUE(symbols(" , | ").empty());
}

}  // namespace
}  // namespace velmora
