// velmora-chart --listen and --check on WAV files of rendered strings and strums.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChartRun.h"

#include "ListenFixture.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using testing::RenderedGuitar;

using velmora::testing::ChartRun;

// Fixes the path of the tool, so that tests pass only arguments. The qualified call reaches the
// two-argument helper rather than this function itself.
ChartRun RunChart(const std::string& args) {
  return velmora::testing::RunChart(VELMORA_CHART_BINARY, args);
}

// Each test gets a fresh fixture and with it its own folder, so file names need to differ only
// within one test.
class ChartListen : public RenderedGuitar {
 protected:
  // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions need a function
  // returning void. A failed write is recorded, and the path is still returned.
  std::string Wav(const std::string& name, const std::vector<float>& samples) {
    const auto path = dir_.Path() / name;
    EXPECT_TRUE(testing::WriteMonoWav(path, samples));
    return path.string();
  }
  testing::TempFolder dir_;
};

constexpr std::uint8_t M = MutedFret;

TEST_F(ChartListen, ListenPrintsEachSteadyNote) {
  // The steel A string 20 cents flat, then the seven-string's low Ре in tune.
  auto audio = testing::Pluck(Renderer(), 25, 45, -20, 0.5, 2.5);
  const auto file = Wav("two.wav", audio);
  const auto run = RunChart("--listen " + file + " --json");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1U);
  // {"time":0.5dd,"freq":10d.dd,"midi":45,"note":10,"cents":-[12]d.d,"string":5}
  std::array<char, 8> time{};
  // Eight characters hold the seven that the width %7 admits and the closing zero; widen both
  // together.
  std::array<char, 8> freq{};
  std::array<char, 8> cents{};
  int midi = 0;
  int note = 0;
  int string = 0;
  // Filled by %n, which sscanf reaches only after the closing brace has matched and does not count
  // in its result, hence 6 for seven conversions.
  int end = 0;
  ASSERT_EQ(
      std::sscanf(
          run.lines[0].c_str(),
          R"({"time":%7[0-9.],"freq":%7[0-9.],"midi":%d,"note":%d,"cents":%7[-0-9.],"string":%d}%n)",
          time.data(), freq.data(), &midi, &note, cents.data(), &string, &end),
      6)
      << run.lines[0];
  // Nothing may follow the closing brace.
  EXPECT_EQ(static_cast<std::size_t>(end), run.lines[0].size()) << run.lines[0];
  EXPECT_EQ(std::string(time.data()).substr(0, 3), "0.5") << run.lines[0];
  EXPECT_EQ(std::string(time.data()).size(), 5U) << run.lines[0];
  EXPECT_EQ(std::string(freq.data()).substr(0, 2), "10") << run.lines[0];
  EXPECT_EQ(std::string(freq.data()).size(), 6U) << run.lines[0];
  EXPECT_EQ(midi, 45);
  // Notes count from 1 at До: 45 % 12 + 1 = 10, Ля. The low Ре below gives 38 % 12 + 1 = 3.
  EXPECT_EQ(note, 10);
  const std::string c(cents.data());
  // Takes -10.0 to -29.9, one digit after the point, around the 20 cents by which the string was
  // rendered flat.
  EXPECT_TRUE(c.size() == 5 && (c.substr(0, 2) == "-1" || c.substr(0, 2) == "-2") && c[3] == '.')
      << run.lines[0];
  EXPECT_EQ(string, 5);

  const auto seven = Wav("low.wav", testing::Pluck(Renderer(), 24, 38, 0, 0.2, 2.0));
  const auto sevenRun = RunChart("--listen " + seven + " --strings 7 --json");
  ASSERT_EQ(sevenRun.lines.size(), 1U);
  EXPECT_NE(sevenRun.lines[0].find(R"("midi":38,"note":3,)"), std::string::npos)
      << sevenRun.lines[0];
  EXPECT_NE(sevenRun.lines[0].find(R"("string":7})"), std::string::npos) << sevenRun.lines[0];

  const auto text = RunChart("--listen " + file);
  ASSERT_EQ(text.lines.size(), 1U);
  EXPECT_NE(text.lines[0].find("A2"), std::string::npos) << text.lines[0];
  EXPECT_NE(text.lines[0].find("string 5"), std::string::npos) << text.lines[0];
}

TEST_F(ChartListen, A4MovesTheCents) {
  const auto file = Wav("a.wav", testing::SteadyTone(440.0, 0.2, 1.5));
  // 1200 * log2(440 / 445) is about -19.6, so the tone reads flat against the raised A4.
  const auto run = RunChart("--listen " + file + " --a4 445 --json");
  ASSERT_EQ(run.lines.size(), 1U);
  EXPECT_NE(run.lines[0].find(R"("cents":-19.)"), std::string::npos) << run.lines[0];
}

TEST_F(ChartListen, CheckGivesTheVerdictOfTheFingeringThatResults) {
  // До major as the board shows it (0 1 0 2 3 0 from string 1), strummed with string 3 a fret
  // high and string 6 left unplayed.
  const PerString<std::uint8_t> played{0, 0, 1, 1, 2, 3, M, 0};
  const auto file = Wav("strum.wav", testing::Strum(Renderer(), 24, 6, played, 0.3));
  auto run = RunChart("--check " + file + " --tonic 1 --mode 1 --type 1 --json");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1U);
  // The fingering wants 64 60 55 52 48 40 from string 1. String 3 sounds 56 for 55 and is wrong;
  // string 6 has nothing in place of 40 and is missing. Notes are listed from the lowest, strings
  // from string 1.
  EXPECT_EQ(
      run.lines[0],
      R"({"heard":[48,52,56,60,64],"missing":[40,55],"strings":["ok","ok","wrong","ok","ok","missing"]})");

  // The same strum checked against the fingering after string 3 is clicked to its next chord
  // note: nothing fits any more.
  run = RunChart("--check " + file + " --tonic 1 --mode 1 --type 1 --do string:3 --json");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.lines.at(0).find(R"("missing":[)"), std::string::npos);

  // With no chord named the verdict is still that of До major. The text names only the strings at
  // fault: 55 is Соль, 56 Соль#, 40 Ми.
  run = RunChart("--check " + file);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.lines.at(0), "Струна 3: не слышно Соль, звучит Соль#; Струна 6: не слышно Ми");
}

TEST_F(ChartListen, NotAWavIsOneLineAndStatusTwo) {
  const auto text = dir_.Path() / "notes.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // tool runs.
  std::ofstream(text) << "not audio\n";
  for (const std::string& args :
       {"--listen " + text.string(), "--check " + text.string() + " --json",
        "--listen " + (dir_.Path() / "missing.wav").string()}) {
    const auto run = RunChart(args);
    EXPECT_EQ(run.status, 2) << args;
    ASSERT_EQ(run.lines.size(), 1U) << args;
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(run.lines[0].rfind("velmora-chart: ", 0), 0U) << run.lines[0];
  }
  EXPECT_EQ(RunChart("--listen").status, 2);
  EXPECT_EQ(RunChart("--listen x.wav --a4 460").status, 2);
  EXPECT_EQ(RunChart("--listen x.wav --check y.wav").status, 2);
}

}  // namespace
}  // namespace velmora
