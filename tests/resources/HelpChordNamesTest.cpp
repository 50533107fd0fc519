// The help's tables of chord names say what the naming means by every symbol: a row
// for each quality, with its notes from До and the ones that may be absent in brackets.
#include <gtest/gtest.h>

#include <string>

#include "core/ChordQualities.h"
#include "core/Notes.h"
#include "tests/support/HelpText.h"

namespace velmora {
namespace {

std::string Row(const ChordQualityRow& row) {
  std::string notes;
  for (int semitones : row.intervals) {
    const std::string name(NoteName(NoteAbove(1, semitones)));
    notes += notes.empty() ? "" : " ";
    notes += row.mayBeAbsent.Contains(semitones) ? "(" + name + ")" : name;
  }
  return "<tr><td class=\"sym\">C" + row.symbol + "</td><td>" + notes + "</td>";
}

TEST(HelpChordNames, EveryQualityHasItsRow) {
  const std::string help = testing::HelpText();
  ASSERT_NE(help.find("id=\"sounding\""), std::string::npos) << VELMORA_HELP_FILE;
  for (const ChordQualityRow& row : ChordQualities()) {
    EXPECT_NE(help.find(Row(row)), std::string::npos) << row.code << ": " << Row(row);
  }
}

}  // namespace
}  // namespace velmora
