// The chords of a chord sheet: each symbol with the voicing asked for, the bass of
// a slash chord on the lowest string, and the symbols that cannot stand on it.
#include <gtest/gtest.h>

#include "core/ChordNaming.h"
#include "core/SheetChords.h"

namespace velmora {
namespace {

// Ranks count from 1 and become zero-based indexes: 2 selects voicings[1]. A rank of 0 or none at
// all selects the first voicing. Spaces, commas and bar lines all separate symbols, and Drawn
// points into the chord's own list.
TEST(SheetChords, EachSymbolGetsItsEasiestVoicingUnlessARankIsAsked) {
  const auto sheet = SheetChords("C F, Am | G7", SiLetter::H, 6, false, {1, 0, 2});
  ASSERT_EQ(sheet.size(), 4U);
  EXPECT_EQ(sheet[0].Drawn()->Shape(), "x32010");
  EXPECT_EQ(sheet[1].Drawn()->Shape(), "133211");  // rank 0 reads as the first
  EXPECT_EQ(sheet[2].rank, 1U);
  EXPECT_EQ(sheet[2].Drawn(), &sheet[2].voicings[1]);
  EXPECT_EQ(sheet[3].rank, 0U);  // no rank given
  for (const auto& chord : sheet) {
    EXPECT_EQ(SheetChordError(chord, MessageLanguage::Russian), "") << chord.Symbol();
  }
}

// A rank that is too large is cut to the last index, so it can never read past the list.
TEST(SheetChords, ARankPastTheListDrawsItsLast) {
  const auto sheet = SheetChords("C", SiLetter::H, 6, false, {100000});
  ASSERT_EQ(sheet.size(), 1U);
  EXPECT_EQ(sheet[0].rank, sheet[0].voicings.size() - 1);
}

// The bass may lie outside the plain chord: Фа is no note of C and Соль none of Am. The rule holds
// for the whole list, not just the voicing drawn.
TEST(SheetChords, ASlashChordHasItsBassOnTheLowestString) {
  for (const auto& [symbol, bass] : {std::pair{"C/E", 5}, {"C/F", 6}, {"Am/G", 8}}) {
    const auto sheet = SheetChords(symbol, SiLetter::H, 6, false);
    ASSERT_EQ(sheet.size(), 1U);
    ASSERT_NE(sheet[0].Drawn(), nullptr) << symbol;
    for (const Voicing& v : sheet[0].voicings) {
      EXPECT_EQ(v.bass, bass) << symbol << " " << v.Shape();
    }
  }
}

// The symbol reads as До Ми Соль Ля# Ре Фа#, six notes where a Chord holds five. The fifth, Соль,
// gives way so that the notes naming the chord remain.
TEST(SheetChords, AChordOfMoreNotesThanAChordHoldsLeavesOutItsFifth) {
  const ParsedChord parsed = ParseChordSymbol("C9(#11)", SiLetter::H);
  ASSERT_TRUE(parsed.Read());
  ASSERT_EQ(parsed.notes.size(), 6U);
  const Chord chord = ChordOfSymbol(parsed);
  EXPECT_EQ(chord.ChordNotes.size(), 5U);
  EXPECT_FALSE(chord.ChordNotes.Contains(8));  // Соль
  EXPECT_TRUE(chord.ChordNotes.Contains(7));   // Фа#
}

// A symbol that the buttons can also produce carries a selection, and its sus note must stay
// marked as exclusive.
TEST(SheetChords, TheProgramsOwnChordIsTheOneItsButtonsBuild) {
  const ParsedChord parsed = ParseChordSymbol("Hsus4", SiLetter::H);
  ASSERT_TRUE(parsed.selection);
  Chord own;
  BuildChordNotes(*parsed.selection, own);
  EXPECT_EQ(ChordOfSymbol(parsed).ChordNotes, own.ChordNotes);
  EXPECT_EQ(ChordOfSymbol(parsed).ExclusiveNote, own.ExclusiveNote);
}

// A failed symbol keeps its entry with no voicing to draw, so later chords keep their positions.
// The double blank adds no empty entry.
TEST(SheetChords, AnUnreadableSymbolIsNamedAndTheRestStayInPlace) {
  const auto sheet = SheetChords("Am Cxyz  C", SiLetter::H, 7, false);
  ASSERT_EQ(sheet.size(), 3U);
  EXPECT_NE(sheet[0].Drawn(), nullptr);
  EXPECT_EQ(sheet[1].Drawn(), nullptr);
  EXPECT_EQ(SheetChordError(sheet[1], MessageLanguage::Russian),
            "Аккорд 'Cxyz' не прочитан: неизвестный вид аккорда 'xyz'");
  EXPECT_EQ(SheetChordError(sheet[1], MessageLanguage::English),
            "chord symbol 'Cxyz': unknown chord quality 'xyz'");
  ASSERT_NE(sheet[2].Drawn(), nullptr);
  EXPECT_EQ(sheet[2].Drawn()->StringCount, 7);
}

}  // namespace
}  // namespace velmora
