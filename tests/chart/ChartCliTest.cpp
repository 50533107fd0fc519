// The chord chart tool run as a guitarist or a script runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ChartRun {
  int status = -1;
  std::vector<std::string> lines;  // stdout and stderr together
};

ChartRun RunChart(const std::string& args) {
  const std::string command = std::string(VELMORA_CHART_BINARY) + " " + args + " 2>&1";
  ChartRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) {
    out += buf.data();
  }
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    run.lines.push_back(line);
  }
  return run;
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
  };
  for (const auto& [args, word] : cases) {
    const ChartRun run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    ASSERT_FALSE(run.lines.empty()) << args;
    EXPECT_NE(run.lines.back().find(word), std::string::npos) << args << ": " << run.lines.back();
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

}  // namespace
