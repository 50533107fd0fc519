#include "sound/fluidsynth/FluidSynthOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "sound/MIDIseq.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

bool AnyLineContains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Designated initialisers would trip GCC 12's missing-field-initializers warning.
FluidSynthOutputOptions Options(const std::filesystem::path& soundFont,
                                std::vector<std::string> drivers = {"pulseaudio", "alsa"}) {
  FluidSynthOutputOptions options;
  options.soundFontCandidates = {soundFont};
  options.audioDrivers = std::move(drivers);
  return options;
}

// These tests never reach a sound server: the CI machine has none, and a developer's
// desktop must not play. Opening the real audio is left to velmora-play-demo.
class FluidSynthOutputTest : public ::testing::Test {
 protected:
  // The SoundFont is loaded before any audio driver is tried, so the tests that get to the
  // drivers need one that loads.
  [[nodiscard]] std::filesystem::path SoundFont() const {
    return installed.value_or(dir.Path() / "none.sf2");
  }
  const std::optional<std::filesystem::path> installed =
      FindSoundFont(DefaultSoundFontCandidates());
  testing::TempFolder dir;
};

TEST_F(FluidSynthOutputTest, NoSoundFontFailsWithItsCodeAndSaysWhatToInstall) {
  FluidSynthOutput output(Options(dir.Path() / "missing.sf2"));
  EXPECT_EQ(output.Open(), Code(MidiError::NoSoundFont));
  EXPECT_TRUE(AnyLineContains(output.Diagnostics(), "fluid-soundfont-gm"));
}

TEST_F(FluidSynthOutputTest, NoAudioDriverFailsWithItsCodeAndRoutesTheLibrarysLog) {
  if (!installed) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  FluidSynthOutput output(Options(SoundFont(), {"velmora-no-such-driver"}));
  EXPECT_EQ(output.Open(), Code(MidiError::NoAudioOutput));
  const auto lines = output.Diagnostics();
  EXPECT_TRUE(AnyLineContains(lines, "velmora-no-such-driver"));
  EXPECT_TRUE(AnyLineContains(lines, "FluidSynth ")) << "FluidSynth's own log was not routed";
}

TEST_F(FluidSynthOutputTest, NoDriversAtAllFailsWithTheSameCode) {
  if (!installed) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  FluidSynthOutput output(Options(SoundFont(), {}));
  EXPECT_EQ(output.Open(), Code(MidiError::NoAudioOutput));
}

TEST_F(FluidSynthOutputTest, ClosedOutputRefusesEverything) {
  FluidSynthOutput output(Options(dir.Path() / "missing.sf2"));
  EXPECT_EQ(output.Send(PackShortMessage(0x90, 60, 100)), Code(MidiError::NotOpen));
  EXPECT_EQ(output.Reset(), Code(MidiError::NotOpen));
  EXPECT_EQ(output.Close(), Code(MidiError::NotOpen));
}

TEST_F(FluidSynthOutputTest, SequencerGoesOnSilentlyWhenTheOutputCannotOpen) {
  if (!installed) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  MidiSeq midi(
      std::make_unique<FluidSynthOutput>(Options(SoundFont(), {"velmora-no-such-driver"})));
  TMidiPlayer player;
  player.CutNotes = false;
  EXPECT_FALSE(midi.MidiOpen(player));
  EXPECT_FALSE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), Code(MidiError::NoAudioOutput));
  EXPECT_TRUE(player.CutNotes);
  EXPECT_FALSE(midi.Diagnostics().empty());
  // A second attempt is made afresh and fails the same way.
  EXPECT_FALSE(midi.MidiOpen(player));
  EXPECT_EQ(midi.MidiResult(), Code(MidiError::NoAudioOutput));
}

}  // namespace
}  // namespace velmora
