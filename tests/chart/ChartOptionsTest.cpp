/*
 * Checks how chart options are read from command-line words and which chords they select. The
 * parsers report a problem as text, empty on success, so the tests look at that text before the
 * values. The chord test skips parsing and fills an Options by hand, then counts or scans what
 * ChordsToShow returns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart/ChartOptions.h"

namespace velmora::chart {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

TEST(ChartOptions, DefaultsAreASixStringGuitarWithFiveFrets) {
  const auto parsed = ParseOptions({});
  ASSERT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.options.strings, 6);
  EXPECT_EQ(parsed.options.frets, 5);
  EXPECT_FALSE(parsed.options.bassOnTonic);
  EXPECT_EQ(parsed.options.si, SiLetter::H);
}

TEST(ChartOptions, TheDominantModeByNameCoversEveryType) {
  Options o;
  o.mode = Dominant;
  EXPECT_EQ(ChordsToShow(o).size(), 12U * 12);
  o.mode.reset();
  // With the mode left open and the type fixed, dominant has to be absent from the list.
  o.type = Sus;
  for (const auto& chord : ChordsToShow(o)) {
    EXPECT_NE(chord.ChordMode, Dominant) << "the dominant button is hidden for sus";
  }
}

TEST(ChartOptions, ActionsParseWithTheirValues) {
  std::vector<Action> actions;
  ASSERT_EQ(ParseActions("tonic:3 mode:2 type:10 string:1 mute:6 fret:10 marker bass si "
                         "guitar:7 frets:3",
                         actions),
            "");
  ASSERT_EQ(actions.size(), 11U);
  EXPECT_EQ(actions[0].value, 3);
  // Index 2 is type:10, a two-digit value; 9 and 10 follow marker, bass and si, which carry no
  // number yet take a place in the list.
  EXPECT_EQ(actions[2].value, 10);
  EXPECT_EQ(actions[9].value, 7);
  EXPECT_EQ(actions[10].value, 3);
}

TEST(ChartOptions, VoicingsTakeACountOrAll) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::size_t> voicings;
    bool error;
  } cases[] = {
      {{}, std::nullopt, false},
      {{"--voicings", "6"}, 6, false},
      {{"--voicings", "all"}, kAllVoicings, false},
      {{"--voicings", "0"}, std::nullopt, true},
      {{"--voicings", "-2"}, std::nullopt, true},
      {{"--voicings", "All"}, std::nullopt, true},
      {{"--voicings"}, std::nullopt, true},
      {{"--tonic", "1", "--mode", "1", "--type", "1", "--do", "bass", "--voicings", "2"}, 2, true},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseOptions(c.args);
    EXPECT_EQ(!parsed.error.empty(), c.error) << parsed.error;
    // Failing rows compare the error alone, so the 2 in the last row, refused together with --do,
    // is not looked at.
    if (!c.error) {
      EXPECT_EQ(parsed.options.voicings, c.voicings);
    }
  }
}

}  // namespace
}  // namespace velmora::chart
