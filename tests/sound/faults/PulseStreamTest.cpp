// The program's own stream on a PulseAudio server of the test's: what the null sink plays has
// the pitches of the chord fingered, as the offline render has; and a server killed while a
// chord plays, then started again, is noticed, and the sound comes back without a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "FaultHelpers.h"
#include "MonitorRecording.h"
#include "OwnerLoop.h"
#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/SoundSession.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/testing/RecordingOutput.h"
#include "tests/support/PrivatePulseServer.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecording;
using testing::NoteFrequency;
using testing::OwnerLoop;
using testing::PrivatePulseServer;
using testing::ScopedEnv;
using testing::SystemSoundFont;
using testing::TempFolder;

constexpr std::uint8_t M = MutedFret;
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};  // 48 52 55 60 64
const PerString<std::uint8_t> kEMajor{0, 0, 0, 1, 2, 2, 0, 0};  // 40 47 52 56 59 64
// As the offline render hears До major: its five keys clear their neighbours, the keys
// around them do not.
const std::vector<int> kCMajorKeys{48, 52, 55, 60, 64};
const std::vector<int> kNotCMajorKeys{47, 49, 53, 56, 57, 61, 62};
constexpr auto kPatience = 20s;
// As the offline render's pitch tests: a right note stands 20 dB above its semitone neighbours.
constexpr double kMarginDb = 20.0;
// A second, from 200 ms after the onset, when the pluck's noise has died down: the low strings
// need that long to stand clear of their neighbours. A dropout (the machine too busy for the
// server) is a click that smears the spectrum, so the second heard is one without any.
constexpr std::size_t kStretch = MonitorRecording::kRate;
constexpr std::size_t kSettle = MonitorRecording::kRate / 5;

class OwnStream : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SystemSoundFont()) {
      GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    if (!server.Started()) {
      GTEST_SKIP() << "no PulseAudio server could be started here";
    }
    std::string error;
    monitor = MonitorRecording::Start(server.Address(), error);
    ASSERT_NE(monitor, nullptr) << error;
  }

  [[nodiscard]] FluidSynthOutputOptions Options() const {
    FluidSynthOutputOptions options;
    // A server that has just started may be slow to answer its first clients.
    options.pulseAnswerDeadline = 10s;
    // What is heard does not hang on the buffer; a long one keeps a busy machine from
    // dropping out while the chord is recorded. The program's own is measured, not tested.
    options.targetBlocks = 16;
    return options;
  }

  // Records what the sink plays while `play` runs, and checks the pitches of `keys` in it.
  void ExpectPitches(const std::function<void()>& play, const std::vector<int>& keys,
                     const std::vector<int>& absent) {
    play();
    const auto samples = monitor->Read(2.5);
    const auto onset = testing::Onset(samples);
    ASSERT_TRUE(onset.has_value()) << "nothing reached the sink";
    const auto clean = testing::CleanStretch(samples, *onset + kSettle, kStretch);
    if (!clean) {
      GTEST_SKIP() << "the server dropped out too often to hear the chord (machine too busy)";
    }
    const auto peaks = testing::PeaksOf(samples, *clean, kStretch);
    for (int key : keys) {
      EXPECT_GE(peaks->SemitoneMarginDb(NoteFrequency(key)), kMarginDb)
          << "key " << key << " of " << ::testing::PrintToString(keys);
    }
    for (int key : absent) {
      EXPECT_LT(peaks->SemitoneMarginDb(NoteFrequency(key)), kMarginDb) << "key " << key;
    }
  }

  TempFolder dir;
  PrivatePulseServer server{dir.Path()};
  ScopedEnv env{"PULSE_SERVER", server.Address().c_str()};
  std::unique_ptr<MonitorRecording> monitor;
};

TEST_F(OwnStream, SinkPlaysThePitchesOfTheChord) {
  auto output = std::make_unique<FluidSynthOutput>(Options());
  const FluidSynthOutput& synth = *output;
  MidiSeq midi(std::move(output));
  TMidiPlayer player;
  ASSERT_TRUE(midi.MidiOpen(player)) << ::testing::PrintToString(midi.Diagnostics());
  EXPECT_EQ(synth.AudioDriver(), kOwnPulseStream);
  {
    ChordPlayer chords(midi, player);
    ExpectPitches([&] { chords.PlayChord(6, kCMajor, false, 25); }, kCMajorKeys, kNotCMajorKeys);
  }
  EXPECT_TRUE(midi.MidiClose());
}

// Chords far faster than anyone clicks: a chord replaced before its block is rendered is not
// played (SynthInboxTest shows which), so the synthesiser's own queue never overflows
// ("Ringbuffer full", after which it loses events), and it plays on afterwards.
TEST_F(OwnStream, ChordsAThousandASecondNeverOverfillTheSynthesiser) {
  auto output = std::make_unique<FluidSynthOutput>(Options());
  MidiSeq midi(std::move(output));
  TMidiPlayer player;
  ASSERT_TRUE(midi.MidiOpen(player)) << ::testing::PrintToString(midi.Diagnostics());
  {
    ChordPlayer chords(midi, player);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) {
      chords.PlayChord(6, i % 2 == 0 ? kEMajor : kCMajor, false, 25);
      std::this_thread::sleep_until(start + i * 1ms);
    }
    chords.WaitUntilSilent();
    midi.MidiReset();
    std::this_thread::sleep_for(300ms);
    // Heard afresh from here.
    std::string error;
    monitor = MonitorRecording::Start(server.Address(), error);
    ASSERT_NE(monitor, nullptr) << error;
    chords.PlayChord(6, kCMajor, false, 25);
    EXPECT_TRUE(testing::Onset(monitor->Read(1.0)).has_value()) << "the synthesiser fell silent";
  }
  EXPECT_FALSE(testing::Mentions(midi.Diagnostics(), "Ringbuffer full"))
      << ::testing::PrintToString(midi.Diagnostics());
  EXPECT_TRUE(midi.MidiClose());
}

TEST_F(OwnStream, ServerKilledWhilePlayingIsNoticedAndTheSoundComesBackWithIt) {
  OwnerLoop loop;
  SoundSessionOptions sessionOptions;
  sessionOptions.firstRetryDelay = 100ms;
  SoundSession session(std::make_unique<FluidSynthOutput>(Options()), loop.Poster(),
                       sessionOptions);
  session.Open();
  ASSERT_TRUE(loop.RunUntil([&] { return session.State() == SoundState::Playing; }, kPatience))
      << ::testing::PrintToString(session.Midi().Diagnostics());
  session.PlayChord(6, kEMajor, true, 25);
  std::this_thread::sleep_for(150ms);

  monitor.reset();
  server.Kill();
  ASSERT_TRUE(loop.RunUntil([&] { return session.State() == SoundState::Silent; }, kPatience))
      << "the server's going went unnoticed";
  // With no server a chord plays nothing and the session stays silent.
  session.PlayChord(6, kCMajor, false, 25);
  loop.RunFor(300ms);
  EXPECT_EQ(session.State(), SoundState::Silent);

  ASSERT_TRUE(server.Restart());
  ASSERT_TRUE(loop.RunUntil([&] { return session.State() == SoundState::Playing; }, kPatience))
      << "the sound did not come back with the server: "
      << ::testing::PrintToString(session.Midi().Diagnostics());
  // The chord asked for in the silence may come with the sound, if an attempt under way then
  // is the one that opened it: it is let die away before the chord that is listened to.
  session.Reset();
  std::this_thread::sleep_for(1500ms);
  std::string error;
  monitor = MonitorRecording::Start(server.Address(), error);
  ASSERT_NE(monitor, nullptr) << error;
  ExpectPitches([&] { session.PlayChord(6, kCMajor, false, 25); }, kCMajorKeys, kNotCMajorKeys);
  EXPECT_EQ(session.Close(), CloseOutcome::Closed);
}

}  // namespace
}  // namespace velmora
