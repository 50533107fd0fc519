// A damaged file where the SoundFont should be: the output fails without ever knocking on the
// sound server, says what libinstpatch said instead of letting it print, and does not read the
// same file again until it changes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "FaultHelpers.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::CutShort;
using testing::HungPulseServer;
using testing::Le32;
using testing::Mentions;
using testing::Options;
using testing::RandomBytes;
using testing::SystemSoundFont;
using testing::TempFolder;
using testing::WriteBytes;

struct DamageCase {
  const char* name;
  // The damaged bytes; `good` is an installed SoundFont.
  std::string (*bytes)(const fs::path& good);
};

void PrintTo(const DamageCase& row, std::ostream* os) {
  *os << row.name;
}

const DamageCase kDamage[] = {
    {"EmptyFile", [](const fs::path&) { return std::string{}; }},
    {"RandomMegabyte", [](const fs::path&) { return RandomBytes(std::size_t{1} << 20U, 13); }},
    {"TruncatedSoundFont",
     [](const fs::path& good) { return CutShort(good, std::size_t{1} << 20U); }},
    {"RiffHeaderWithHugeChunkSizes",
     [](const fs::path&) {
       return "RIFF" + Le32(0xFFFFFFF0U) + "sfbk" + "LIST" + Le32(0xFFFFFFF0U) + "INFO" +
              RandomBytes(4096, 17);
     }},
};

class DamagedSoundFontAtTheDefaultPath : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    if (!good) {
      GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    ASSERT_TRUE(server.Listening());
  }
  // Opens with libinstpatch's messages to standard error captured; the diagnostics and what
  // reached standard error are kept.
  MidiCode Open(FluidSynthOutput& output) {
    ::testing::internal::CaptureStderr();
    const MidiCode code = output.Open();
    printed = ::testing::internal::GetCapturedStderr();
    lines = output.Diagnostics();
    return code;
  }

  const std::optional<fs::path> good = SystemSoundFont();
  TempFolder dir;
  // Should the output reach for audio, it knocks here and waits: that is the fault.
  HungPulseServer server{dir.Path() / "native"};
  fs::path soundFont = dir.Path() / "default-GM.sf2";
  std::string printed;
  std::vector<std::string> lines;
};

TEST_P(DamagedSoundFontAtTheDefaultPath, FailsUnreadAgainWithoutTouchingTheSoundServer) {
  WriteBytes(soundFont, GetParam().bytes(*good));
  FluidSynthOutputOptions options = Options({soundFont}, FluidSynthOutputOptions{}.audioDrivers);
  options.pulseAnswerDeadline = 300ms;
  FluidSynthOutput output(options);

  EXPECT_EQ(Open(output), Code(MidiError::SoundFontFailed));
  EXPECT_TRUE(Mentions(lines, "could not be loaded")) << ::testing::PrintToString(lines);
  EXPECT_EQ(printed.find("CRITICAL"), std::string::npos)
      << "libinstpatch printed to standard error: " << printed;
  EXPECT_TRUE(Mentions(lines, "libinstpatch")) << "libinstpatch's message was not kept";
  EXPECT_EQ(server.TakeConnections(), 0) << "the sound server was asked before the SoundFont";

  // The next chord asks again: the same file is not read again.
  EXPECT_EQ(Open(output), Code(MidiError::SoundFontFailed));
  EXPECT_TRUE(Mentions(lines, "not read again")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(Mentions(lines, "could not be loaded")) << "the refused file was read again";
  EXPECT_FALSE(Mentions(lines, "libinstpatch"));
  EXPECT_TRUE(printed.empty()) << printed;

  // A changed file is another file.
  WriteBytes(soundFont, GetParam().bytes(*good) + "changed");
  EXPECT_EQ(Open(output), Code(MidiError::SoundFontFailed));
  EXPECT_TRUE(Mentions(lines, "could not be loaded")) << "the changed file was not read";
  EXPECT_EQ(server.TakeConnections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSoundFontAtTheDefaultPath, ::testing::ValuesIn(kDamage),
                         [](const auto& row) { return std::string(row.param.name); });

// The file put right again opens: a refusal is remembered for that file only as it was.
TEST(RefusedSoundFont, RepairedFileOpens) {
  const auto good = SystemSoundFont();
  if (!good) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  const fs::path link = dir.Path() / "default-GM.sf2";
  WriteBytes(dir.Path() / "damaged.sf2", RandomBytes(4096, 19));
  fs::create_symlink(dir.Path() / "damaged.sf2", link);
  FluidSynthOutput output(Options({link}, {"file"}));
  const testing::ScopedCurrentDir inScratch(dir.Path());
  EXPECT_EQ(output.Open(), Code(MidiError::SoundFontFailed));
  // As the alternatives system does it: the link now leads to a good file.
  fs::remove(link);
  fs::create_symlink(*good, link);
  EXPECT_EQ(output.Open(), 0U) << ::testing::PrintToString(output.Diagnostics());
  EXPECT_EQ(output.Close(), 0U);
}

}  // namespace
}  // namespace velmora
