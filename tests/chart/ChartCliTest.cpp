// The chord chart tool run as a guitarist or a script runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChartRun.h"

#include "core/ChordFormulas.h"
#include "core/VoicingList.h"

namespace {

using velmora::testing::ChartRun;

ChartRun RunChart(const std::string& args) {
  return velmora::testing::RunChart(VELMORA_CHART_BINARY, args);
}

struct ExampleCase {
  const char* name;
  std::string args;
  // One entry per output line, in order: fragments joined by "&&" must all occur
  // in that line; an empty entry checks nothing.
  std::vector<std::string> fragments;
};

TEST(ChartJson, ReproducesTheFingeringsOfTheEngine) {
  const std::vector<ExampleCase> cases = {
      {"C major", "--tonic 1 --mode 1 --type 1", {R"("string_frets":[0,1,0,2,3,0])"}},
      {"C major with the bass on the tonic",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("string_frets":[0,1,0,2,3,null],"names":["Ми","До","Соль","Ми","До",""],"bass_string":5)"}},
      {"a barre on fret 3",
       "--tonic 1 --mode 1 --type 1 --do fret:3",
       {"", R"("string_frets":[3,5,5,5,3,3])"}},
      {"seven strings, G major",
       "--strings 7 --tonic 8 --mode 1 --type 1",
       {R"("string_frets":[0,0,0,0,0,0,0])"}},
      {"seven strings, G major, bass",
       "--strings 7 --bass-on-tonic --tonic 8 --mode 1 --type 1",
       {R"("string_frets":[0,0,0,0,0,0,5])"}},
      {"A minor, bass",
       "--bass-on-tonic --tonic 10 --mode 2 --type 1",
       {R"("string_frets":[0,1,2,2,0,5],"names":["Ми","До","Ля","Ми","Ля","Ля"],"bass_string":6)"}},
      {"the previous chord leaves no trace with the bass",
       "--bass-on-tonic --tonic 4 --mode 1 --type 1 --do 'tonic:1 tonic:1'",
       {R"("string_frets":[3,4,0,1,null,null])", R"("string_frets":[0,1,0,2,3,null])",
        R"("string_frets":[0,1,0,2,3,null])"}},
      {"a barre where nothing fits",
       "--tonic 2 --mode 1 --type 1 --do fret:5",
       {"", R"("string_frets":[null,null,null,null,null,null])"}},
      {"sus4 fingering", "--tonic 1 --mode 2 --type 5", {R"("string_frets":[1,1,0,3,3,1])"}},
      {"sus4 repeats",
       "--tonic 1 --mode 2 --type 5",
       {R"("absent":"Недопустимый повтор ноты  Фа","marks":["red","normal","normal","red","normal","red"])"}},
      {"sus4 repeats, bass",
       "--bass-on-tonic --tonic 1 --mode 2 --type 5",
       {R"("marks":["red","normal","normal","red","blue","normal"])"}},
      {"C maj7 lacks its root",
       "--tonic 1 --mode 1 --type 7",
       {R"("string_frets":[0,0,0,2,2,0])"
        "&&"
        R"("absent":"Недостающие ноты:   До\r")"}},
      {"string 1 clicked round",
       "--tonic 1 --mode 1 --type 1 --do 'string:1 string:1 string:1'",
       {R"("string_frets":[0,)", R"("string_frets":[3,)", R"("string_frets":[0,)",
        R"("string_frets":[3,)"}},
      {"the last string's button is disabled",
       "--tonic 1 --mode 1 --type 1 --do 'mute:1 mute:2 mute:3 mute:4 mute:5 mute:6'",
       {"", "", "", "", "", R"("string_frets":[null,null,null,null,null,0])",
        R"("string_frets":[null,null,null,null,null,0])"}},
      {"the bass follow-up",
       "--bass-on-tonic --tonic 1 --mode 1 --type 1 --do mute:5",
       {"",
        R"("string_frets":[0,1,5,null,null,null],"names":["Ми","До","До","","",""],"bass_string":3)"}},
      {"the bass string's own fret is tried last",
       "--bass-on-tonic --tonic 1 --mode 1 --type 1 --do 'string:6 string:5'",
       {"", R"("string_frets":[0,1,0,2,3,null])", R"("string_frets":[0,1,0,2,3,null])"}},
      {"lifting a barre by its fret keeps the fingering",
       "--tonic 1 --mode 1 --type 1 --do 'fret:3 fret:3 marker'",
       {"", R"("string_frets":[3,5,5,5,3,3],"names")",
        R"("string_frets":[3,5,5,5,3,3],"names":["Соль","Ми","До","Соль","До","Соль"],"bass_string":6,"barre":0)",
        R"("string_frets":[3,5,5,5,3,3],"names")"}},
      {"the marker recomputes",
       "--tonic 1 --mode 1 --type 1 --do 'fret:3 marker'",
       {"", "", R"("string_frets":[0,1,0,2,3,0])"}},
      {"play sequences",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("pluck":[48,52,55,60,64],"arpeggio":[0,48,0,52,0,55,0,60,0,64]})"}},
      {"the letter for Си",
       "--si B --tonic 12 --mode 1 --type 1 --do si",
       {R"("letter":"B")", R"("letter":"H")"}},
      // What sounds, named: C major's first fingering has E in the bass.
      {"what C major sounds as",
       "--tonic 1 --mode 1 --type 1",
       {R"("sounding":"C/E","sounding_names":["C/E"],"pluck")"}},
      {"what sounds with the bass on the tonic",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic",
       {R"("sounding":"C","sounding_names":["C"],)"}},
      {"what sounds after string 4 is muted",
       "--tonic 1 --mode 1 --type 1 --bass-on-tonic --do mute:4",
       {"", R"("sounding":"C","sounding_names":["C"],)"}},
      {"what sounds when nothing does",
       "--tonic 2 --mode 1 --type 1 --do fret:5",
       {"", R"("sounding":null,"sounding_names":[],)"}},
      {"what sounds, with B for Си",
       "--si B --tonic 12 --mode 2 --type 2 --bass-on-tonic",
       {R"("sounding":"Bm7")"}},
      {"a sharp tonic's symbol",
       "--tonic 2 --mode 2 --type 2",
       {R"("letter":"C","suffix":"#  m 7 ")"}},
  };
  for (const auto& c : cases) {
    const ChartRun run = RunChart("--json " + c.args);
    ASSERT_EQ(run.status, 0) << c.name;
    ASSERT_EQ(run.lines.size(), c.fragments.size()) << c.name;
    for (std::size_t i = 0; i < c.fragments.size(); ++i) {
      std::string_view rest = c.fragments[i];
      while (!rest.empty()) {
        const auto cut = rest.find("&&");
        const std::string fragment(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 2);
        EXPECT_NE(run.lines[i].find(fragment), std::string::npos)
            << c.name << ", line " << i << " lacks " << fragment << ": " << run.lines[i];
      }
    }
  }
}

TEST(ChartJson, CoversTheChordsTheWindowOffers) {
  EXPECT_EQ(RunChart("--json").lines.size(), 12U * (2 * 12 + 3));
  EXPECT_EQ(RunChart("--json --mode 3").lines.size(), 12U * 12);
  EXPECT_EQ(RunChart("--json --type 10").lines.size(), 12U * 3);
  EXPECT_EQ(RunChart("--json --type 1").lines.size(), 12U * 2);
  EXPECT_EQ(RunChart("--json --tonic 5 --mode 1").lines.size(), 12U);
}

TEST(ChartCli, BadInputGetsOneLineNamingTheWordAndStatus2) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--frobnicate", "'--frobnicate'"},
      {"--frets 11", "'11'"},
      {"--frets two", "'two'"},
      {"--strings 8", "'8'"},
      {"--type 4", "'4'"},
      {"--tonic 13", "'13'"},
      {"--si h", "'h'"},
      {"--tonic 1 --mode 1 --type 1 --do 'strum:1'", "'strum:1'"},
      {"--tonic 1 --mode 1 --type 1 --do 'string:8'", "'string:8'"},
      {"--tonic 1 --mode 1 --type 1 --do 'string:7'", "'string:7'"},
      {"--tonic 1 --mode 1 --type 1 --do 'fret:6'", "'fret:6'"},
      {"--tonic 1 --mode 1 --type 1 --do 'bass:1'", "'bass:1'"},
      {"--do bass", "--do"},
      {"--frets", "'--frets'"},
      {"--voicings 0", "'0'"},
      {"--voicings some", "'some'"},
      {"--voicings", "'--voicings'"},
      {"--tonic 1 --mode 1 --type 1 --do bass --voicings 2", "'--voicings'"},
  };
  for (const auto& [args, word] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    ASSERT_FALSE(run.lines.empty()) << args;
    EXPECT_NE(run.lines.back().find(word), std::string::npos) << args << ": " << run.lines.back();
  }
}

// --name: a fingering typed as guitarists write it, from the lowest string.
TEST(ChartName, NamesATypedFingering) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"--name x32010", {"x32010  — C", "    До Ми Соль"}},
      {"--name x20232", {"x20232  — Hm7, D6/H, D/H", "    Си Ре Ля Фа#"}},
      {"--name x20232 --si B", {"x20232  — Bm7, D6/B, D/B", "    Си Ре Ля Фа#"}},
      {"--name x,10,12,12,11,10", {"x,10,12,12,11,10  — Gm, A#6/G", "    Соль Ре Ля#"}},
      {"--name xx0123", {"xx0123  — названия нет", "    Ре Соль# До# Соль"}},
      {"--name xxxxxx", {"xxxxxx  — названия нет"}},
      {"--strings 7 --name 0000000", {"0000000  — G/D", "    Ре Соль Си"}},
      {"--json --name x32010",
       {R"({"frets":[0,1,0,2,3,null],"notes":[1,5,8,1,5],"names":[{"symbol":"C","root":1,"quality":"maj","bass":1}]})"}},
      {"--json --name xx3010",
       {R"({"frets":[0,1,0,3,null,null],"notes":[6,8,1,5],"names":[{"symbol":"C/F","root":1,"quality":"maj","bass":6}]})"}},
      {"--json --name x3434x",
       {R"j({"frets":[null,4,3,4,3,null],"notes":[1,7,11,4],"names":[{"symbol":"Cm7(b5)","root":1,"quality":"m7b5","bass":1},)j"
        R"({"symbol":"D#m6/C","root":4,"quality":"m6","bass":1},{"symbol":"D#m/C","root":4,"quality":"min","bass":1}]})"}},
      {"--json --name xxxxxx",
       {R"({"frets":[null,null,null,null,null,null],"notes":[],"names":[]})"}},
      {"--json --strings 7 --name x000000",
       {R"({"frets":[0,0,0,0,0,0,null],"notes":[8,12,3,8,12,3],"names":[{"symbol":"G","root":8,"quality":"maj","bass":8}]})"}},
  };
  for (const auto& [args, lines] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.lines, lines) << args;
  }
}

TEST(ChartName, AWrongCountOrABadFretIsOneLineAndStatus2) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--name x3201", "velmora-chart: fingering 'x3201' gives 5 strings, the guitar has 6"},
      {"--name x32010 --strings 7",
       "velmora-chart: fingering 'x32010' gives 6 strings, the guitar has 7"},
      {"--name x,25,12,12,11,10",
       "velmora-chart: bad fret '25' for string 5 in 'x,25,12,12,11,10' (0 to 24, or x)"},
      {"--name x3201y", "velmora-chart: bad fret 'y' for string 1 in 'x3201y' (0 to 24, or x)"},
      {"--name", "velmora-chart: option '--name' needs a value"},
      {"--name x32010 --tonic 1",
       "velmora-chart: '--name' goes with --strings, --si and --json only"},
      {"--frets 7 --name x32010",
       "velmora-chart: '--name' goes with --strings, --si and --json only"},
  };
  for (const auto& [args, line] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.lines, std::vector<std::string>{line}) << args;
  }
}

TEST(ChartText, ShowsTheSymbolTheNotesAndTheDiagram) {
  const ChartRun run = RunChart("--tonic 1 --mode 1 --type 7");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 8U);
  EXPECT_EQ(run.lines[0], "Cmaj7  — До Ми Соль Си");
  EXPECT_EQ(run.lines[4], "  4   ║---|-●-|---|---|---|  Ми");
  EXPECT_NE(run.lines[7].find("Недостающие ноты:   До"), std::string::npos);
}

// The value of `"field":` in a line of JSON, as written.
std::string Field(const std::string& line, const std::string& field) {
  const auto at = line.find("\"" + field + "\":");
  if (at == std::string::npos) {
    return {};
  }
  const auto from = at + field.size() + 3;
  const auto to = line[from] == '['   ? line.find(']', from) + 1
                  : line[from] == '"' ? line.find('"', from + 1) + 1
                                      : line.find_first_of(",}", from);
  return line.substr(from, to - from);
}

TEST(ChartVoicings, JsonGivesTheRankedListOneVoicingALine) {
  struct Case {
    const char* args;
    int strings;
    int tonic;
    velmora::ChordModeCode mode;
    velmora::ChordTypeCode type;
    bool bass;
  };
  const std::vector<Case> cases = {
      {"--tonic 1 --mode 1 --type 1", 6, 1, velmora::ChordModeCode::Major,
       velmora::ChordTypeCode::Triad, false},
      {"--tonic 8 --mode 1 --type 2 --strings 7", 7, 8, velmora::ChordModeCode::Major,
       velmora::ChordTypeCode::Seventh, false},
      {"--tonic 10 --mode 2 --type 1 --bass-on-tonic", 6, 10, velmora::ChordModeCode::Minor,
       velmora::ChordTypeCode::Triad, true},
  };
  for (const Case& c : cases) {
    velmora::Chord chord;
    velmora::BuildChordNotes({static_cast<velmora::NoteNumber>(c.tonic), c.mode, c.type}, chord);
    const auto list = velmora::VoicingList(chord, c.strings, c.bass);
    const ChartRun run = RunChart(std::string(c.args) + " --voicings all --json");
    ASSERT_EQ(run.status, 0) << c.args;
    ASSERT_EQ(run.lines.size(), list.size()) << c.args;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string& line = run.lines[i];
      ASSERT_EQ(Field(line, "rank"), std::to_string(i + 1)) << line;
      ASSERT_EQ(Field(line, "shape"), "\"" + list[i].Shape() + "\"") << line;
      EXPECT_EQ(Field(line, "difficulty"), std::to_string(list[i].difficulty)) << line;
      EXPECT_EQ(Field(line, "bass"), std::to_string(list[i].bass)) << line;
    }
  }
  // C major first: x32010.
  const ChartRun c = RunChart("--tonic 1 --mode 1 --type 1 --voicings 1 --json");
  ASSERT_EQ(c.lines.size(), 1U);
  EXPECT_EQ(Field(c.lines[0], "string_frets"), "[0,1,0,2,3,null]");
  EXPECT_EQ(Field(c.lines[0], "barre"), "0");
  EXPECT_EQ(Field(c.lines[0], "fingers"), "3");
  EXPECT_EQ(Field(c.lines[0], "span"), "2");
  EXPECT_EQ(Field(c.lines[0], "missing"), "[]");
  EXPECT_EQ(Field(c.lines[0], "bass"), "1");
  // C7's first leaves out its fifth; F's lays the barre.
  EXPECT_EQ(
      Field(RunChart("--tonic 1 --mode 1 --type 2 --voicings 1 --json").lines.at(0), "missing"),
      "[]");
  EXPECT_EQ(Field(RunChart("--tonic 6 --mode 1 --type 1 --voicings 1 --json").lines.at(0), "barre"),
            "1");
}

TEST(ChartVoicings, ACountLimitsEveryChordsList) {
  EXPECT_EQ(RunChart("--voicings 3 --json --mode 1 --type 1").lines.size(), 12U * 3);
  EXPECT_EQ(RunChart("--voicings 2 --json --tonic 3").lines.size(), 2U * (2 * 12 + 3));
}

TEST(ChartVoicings, TextShowsEachVoicingWithItsDiagram) {
  const ChartRun run = RunChart("--tonic 6 --mode 1 --type 1 --voicings 2");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 16U);
  EXPECT_EQ(run.lines[0].rfind("F  — Фа Ля До  (вариантов: ", 0), 0U) << run.lines[0];
  EXPECT_EQ(run.lines[1], "1. 133211  пальцев 4, растяжка 2, сложность 65");
  EXPECT_EQ(run.lines[2], "  1   ║-●-|---|---|---|---|  Фа");
  EXPECT_EQ(run.lines[4], "  3   ║-┃-|-●-|---|---|---|  Ля");
  EXPECT_EQ(run.lines[8], "     барре на 1 ладу");
  EXPECT_EQ(run.lines[9].rfind("2. xx3211", 0), 0U) << run.lines[9];
}

}  // namespace
