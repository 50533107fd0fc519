/*
 * Checks how the tonic, mode and type buttons combine into one chord selection, and which captions
 * and enabled states the buttons then show. Tonic, mode and type are kept separately, so a change
 * of type leaves the mode in place even where the new type ignores it or gives it another caption.
 * The chord notes are rebuilt from all three after a click.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

using testing::Frets;
using testing::NotesOf;
using testing::StartedEngine;

TEST(Selection, StartsWithCMajorSimpleTriad) {
  auto engine = StartedEngine();
  EXPECT_EQ(engine.Selection().Tonic, 1);
  EXPECT_EQ(engine.Selection().ChordMode, Major);
  EXPECT_EQ(engine.Selection().ChordType, Triad);
  EXPECT_EQ(engine.FieldNotaCaption(), "C");
  EXPECT_EQ(engine.FieldTypeCaption(), " ");
  const auto& m = engine.Modes();
  EXPECT_EQ(m.majCaption, "Мажор");
  EXPECT_EQ(m.minCaption, "Минор");
  EXPECT_TRUE(m.majEnabled && m.minEnabled);
  EXPECT_FALSE(m.dominantVisible);
  EXPECT_EQ(m.septCaption, "Доминант-септ-аккорд (7)");
  EXPECT_EQ(engine.B1Caption(), "Обозначать Си буквой \"B\"");
}

// The two mode buttons double as the sus choice: Major is Sus 2 and Minor is Sus 4, here До Фа
// Соль. Going back to Triad keeps Minor, so the third comes back as Ре#, note 4.
TEST(Selection, SusCaptionsChooseBetweenSus2AndSus4AndTheModeOutlivesThem) {
  auto engine = StartedEngine();
  engine.ButUserClick(Sus);
  EXPECT_EQ(engine.Modes().majCaption, "Sus 2");
  EXPECT_EQ(engine.Modes().minCaption, "Sus 4");
  engine.ButMajClick(Minor);
  EXPECT_EQ(NotesOf(engine), (std::vector<int>{1, 6, 8}));
  engine.ButUserClick(Triad);
  EXPECT_EQ(engine.Modes().majCaption, "Мажор");
  EXPECT_EQ(engine.Modes().minCaption, "Минор");
  EXPECT_EQ(engine.Selection().ChordMode, Minor);
  EXPECT_EQ(NotesOf(engine), (std::vector<int>{1, 4, 8}));
}

TEST(Selection, SeventhTypeCaptionsUseTheCyrillicM) {
  auto engine = StartedEngine();
  engine.ButUserClick(MajorSeventh);
  EXPECT_EQ(engine.Modes().majCaption, "maj 7");
  // The two escaped bytes are the UTF-8 form of Cyrillic М, which looks like a Latin M but
  // compares unequal. The escape ends before "in" because i is no hexadecimal digit.
  EXPECT_EQ(engine.Modes().minCaption, "\xD0\x9Cin/maj 7");
}

TEST(Selection, DominantModeStaysChosenAfterAnotherType) {
  auto engine = StartedEngine();
  engine.ButUserClick(Ninth);
  EXPECT_TRUE(engine.Modes().dominantVisible);
  engine.ButMajClick(Dominant);
  EXPECT_EQ(engine.Modes().septCaption, "Минорный септ-аккорд");
  engine.ButUserClick(Triad);
  EXPECT_FALSE(engine.Modes().dominantVisible);
  EXPECT_EQ(engine.Selection().ChordMode, Dominant);
  // A triad has no dominant form, so the hidden Dominant mode builds the same notes as Minor.
  EXPECT_EQ(NotesOf(engine), (std::vector<int>{1, 4, 8})) << "the minor triad";
  EXPECT_EQ(engine.FieldTypeCaption(), "m  ") << "the symbol names the minor triad it builds";
  engine.ButUserClick(Thirteenth);
  EXPECT_TRUE(engine.Modes().dominantVisible);
  EXPECT_EQ(engine.Selection().ChordMode, Dominant);
}

// These types have one form each, so the mode buttons are disabled. The stored Minor must survive,
// since the triad chosen afterwards is built from it.
TEST(Selection, AugDimAndFifthDisableBothModesButKeepTheMode) {
  for (const ChordTypeCode type : {Augmented, Diminished, Fifth}) {
    auto engine = StartedEngine();
    engine.ButMajClick(Minor);
    engine.ButUserClick(type);
    EXPECT_FALSE(engine.Modes().majEnabled) << FindChordType(type)->name;
    EXPECT_FALSE(engine.Modes().minEnabled) << FindChordType(type)->name;
    EXPECT_EQ(engine.Selection().ChordMode, Minor) << FindChordType(type)->name;
    engine.ButUserClick(Triad);
    EXPECT_TRUE(engine.Modes().majEnabled && engine.Modes().minEnabled)
        << FindChordType(type)->name;
    EXPECT_EQ(NotesOf(engine), (std::vector<int>{1, 4, 8})) << FindChordType(type)->name;
  }
}

// Choosing a type does not rewrite this caption; a mode click does, and from then on the text has
// no "(7)", even for Major.
TEST(Selection, SeptCaptionKeepsItsDeclaredTextUntilTheFirstModeClick) {
  auto engine = StartedEngine();
  engine.ButUserClick(Seventh);
  EXPECT_EQ(engine.Modes().septCaption, "Доминант-септ-аккорд (7)");
  engine.ButMajClick(Major);
  EXPECT_EQ(engine.Modes().septCaption, "Доминант-септ-аккорд");
  engine.ButMajClick(Minor);
  EXPECT_EQ(engine.Modes().septCaption, "Минорный септ-аккорд");
}

// Choosing the same tonic again is not skipped as no change: it recomputes the chord, which drops
// the barre and the moved string.
TEST(Selection, ClickingTheChosenButtonAgainClearsManualChanges) {
  auto engine = StartedEngine();
  engine.Lab1Click(3);
  engine.StrunClick(1);
  ASSERT_NE(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, 0}));
  engine.ButDoClick(1);
  EXPECT_EQ(engine.Fretboard().BarreFret, 0);
  EXPECT_EQ(Frets(engine), (std::vector<int>{0, 1, 0, 2, 3, 0}));
}

TEST(SiLetterSwitch, ChangesTheLetterOnlyWhileSiIsTheTonic) {
  auto engine = StartedEngine();
  engine.B1Click();
  // The menu caption offers the letter a further click would switch to, not the one in use.
  EXPECT_EQ(engine.B1Caption(), "Обозначать Си буквой \"H\"");
  EXPECT_EQ(engine.FieldNotaCaption(), "C") << "another tonic keeps its letter";
  engine.ButDoClick(12);
  EXPECT_EQ(engine.FieldNotaCaption(), "B");
  engine.B1Click();
  EXPECT_EQ(engine.FieldNotaCaption(), "H");
  EXPECT_EQ(engine.B1Caption(), "Обозначать Си буквой \"B\"");
  const std::string suffix = engine.FieldTypeCaption();
  engine.B1Click();
  EXPECT_EQ(engine.FieldTypeCaption(), suffix);
  // For До# the tonic field shows the bare letter and the sharp moves to the front of the type
  // field.
  engine.ButDoClick(2);
  EXPECT_EQ(engine.FieldNotaCaption(), "C");
  EXPECT_EQ(engine.FieldTypeCaption(), "#   ")
      << "the sharp mark, an empty body, the closing blank";
}

}  // namespace
}  // namespace velmora
