// The window closed while an arpeggio plays: whichever way the sound parts go
// (the closing handler stops and awaits the workers, then closes the output; or
// the window's members are destroyed in their order), the close is the last
// thing the output sees and nothing is sent to it afterwards.
// ChordPlayerTest.ShutdownWithAWorkerPlayingSendsNothingToTheClosedOutput
// covers the closing handler during a pause after the first note; these are
// the other moments and the other way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "FaultHelpers.h"
#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "sound/testing/RecordingOutput.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::ForwardingRecorder;
using testing::ScopedCurrentDir;
using testing::TempFolder;

constexpr auto kPatience = 10s;
// Long enough for a worker that survived the close to send its next note.
constexpr auto kGrace = 300ms;
const PerString<std::uint8_t> kOpenSeven{0, 0, 0, 0, 0, 0, 0, 0};
const PerString<std::uint8_t> kFirstFretSeven{0, 1, 1, 1, 1, 1, 1, 1};

// The sound members of the main window, in the order it declares them, so
// that destroying this destroys them as the window does.
struct WindowSound {
  explicit WindowSound(std::unique_ptr<MidiOutput> output) : midi(std::move(output)) {}
  MidiSeq midi;
  TMidiPlayer MidiPlayer;
  ChordPlayer player{midi, MidiPlayer};
};

enum class Teardown {
  FormClose,    // closing the window: stop and await the workers, then close the output
  Destruction,  // the window's members destroyed without the closing handler
};

struct CloseCase {
  const char* name;
  bool realSynthesiser;  // FluidSynth (file driver) behind the recorder
  // Starts the playing and returns when the moment to close has come.
  void (*play)(WindowSound&, const MidiRecord&);
  Teardown teardown;
};

// CTest shows the row by its name.
void PrintTo(const CloseCase& row, std::ostream* os) {
  *os << row.name;
}

void ArpeggioToTheFirstNote(WindowSound& sound, const MidiRecord& record) {
  sound.player.PlayChord(7, kOpenSeven, true, 25);
  ASSERT_TRUE(record.WaitForNoteOns(1, kPatience));
}

void ArpeggioJustStarted(WindowSound& sound, const MidiRecord& /*record*/) {
  sound.player.PlayChord(7, kOpenSeven, true, 25);
}

// Chord changes in a row leave earlier workers that were asked to stop and are
// still finishing a pause.
void SeveralArpeggiosInARow(WindowSound& sound, const MidiRecord& record) {
  for (int i = 0; i < 5; ++i) {
    sound.player.PlayChord(7, i % 2 == 0 ? kOpenSeven : kFirstFretSeven, true, 24);
    ASSERT_TRUE(record.WaitForNoteOns(static_cast<std::size_t>(i) + 1, kPatience));
  }
}

class CloseWhilePlaying : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseWhilePlaying, CloseIsTheLastCallTheOutputSees) {
  const CloseCase& c = GetParam();
  const TempFolder dir;
  const ScopedCurrentDir inScratch{dir.Path()};
  auto record = std::make_shared<MidiRecord>();
  std::unique_ptr<MidiOutput> output;
  if (c.realSynthesiser) {
    if (!FindSoundFont(DefaultSoundFontCandidates())) {
      GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    FluidSynthOutputOptions options;
    options.audioDrivers = {"file"};
    output =
        std::make_unique<ForwardingRecorder>(std::make_unique<FluidSynthOutput>(options), record);
  } else {
    output = std::make_unique<RecordingOutput>(record);
  }
  auto sound = std::make_unique<WindowSound>(std::move(output));

  c.play(*sound, *record);
  if (c.teardown == Teardown::FormClose) {
    sound->player.Shutdown();
    EXPECT_TRUE(sound->midi.MidiClose());
    EXPECT_EQ(sound->player.WorkerCount(), 0U);
  }
  sound.reset();
  std::this_thread::sleep_for(kGrace);

  const auto calls = record->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().op, MidiOp::Open);
  EXPECT_EQ(calls.front().result, 0U) << "the output did not open";
  const auto close = std::find_if(calls.begin(), calls.end(), [](const RecordedCall& call) {
    return call.op == MidiOp::Close;
  });
  ASSERT_NE(close, calls.end()) << "the output was never closed";
  EXPECT_EQ(close->result, 0U);
  EXPECT_EQ(std::next(close), calls.end()) << "a call reached the output after its close";
  for (auto call = calls.begin(); call != close; ++call) {
    EXPECT_LE(call->time, close->time) << "a call was recorded later than the close";
    EXPECT_EQ(call->result, 0U) << "a call was refused before the close";
  }
}

const CloseCase kCloseCases[] = {
    {"RightAfterThePlaybackStartsThroughTheClosingHandler", false, ArpeggioJustStarted,
     Teardown::FormClose},
    {"WithStoppedWorkersStillFinishingThroughTheClosingHandler", false, SeveralArpeggiosInARow,
     Teardown::FormClose},
    {"AfterTheFirstNoteByDestroyingTheWindow", false, ArpeggioToTheFirstNote,
     Teardown::Destruction},
    {"RightAfterThePlaybackStartsByDestroyingTheWindow", false, ArpeggioJustStarted,
     Teardown::Destruction},
    {"WithStoppedWorkersStillFinishingByDestroyingTheWindow", false, SeveralArpeggiosInARow,
     Teardown::Destruction},
    {"FluidSynthAfterTheFirstNoteThroughTheClosingHandler", true, ArpeggioToTheFirstNote,
     Teardown::FormClose},
    {"FluidSynthAfterTheFirstNoteByDestroyingTheWindow", true, ArpeggioToTheFirstNote,
     Teardown::Destruction},
};

INSTANTIATE_TEST_SUITE_P(Moments, CloseWhilePlaying, ::testing::ValuesIn(kCloseCases),
                         [](const auto& row) { return std::string{row.param.name}; });

}  // namespace
}  // namespace velmora
