// The program's sound session against a real sound server that misbehaves: one stopped with
// SIGSTOP while a chord plays (the close must not wait for it), one that takes the
// connection and never answers, and one that answers its first messages and then stops
// (nothing the caller does may wait for either).
#include "sound/SoundSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "FaultHelpers.h"
#include "OwnerLoop.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/testing/RecordingOutput.h"
#include "tests/support/PrivatePulseServer.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::HungPulseServer;
using testing::OwnerLoop;
using testing::PrivatePulseServer;
using testing::PulseServerThatStalls;
using testing::ScopedEnv;
using testing::SystemSoundFont;
using testing::TempFolder;

const PerString<std::uint8_t> kOpenSix{0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kSteel = 25;
// Far beyond the close's deadline: a close that is still under way after this waits for the
// server, which is the fault.
constexpr auto kHang = 20s;

bool Closed(const std::vector<RecordedCall>& calls) {
  return !calls.empty() && calls.back().op == MidiOp::Close;
}

// The program's session on the synthesiser, every call to which is kept in `record`.
std::unique_ptr<SoundSession> RecordedSession(const FluidSynthOutputOptions& options,
                                              const std::shared_ptr<MidiRecord>& record,
                                              OwnerLoop& loop) {
  return std::make_unique<SoundSession>(
      std::make_unique<ForwardingRecorder>(std::make_unique<FluidSynthOutput>(options), record),
      loop.Poster());
}

// The output's options with the installed SoundFont and how long the server may take to answer.
FluidSynthOutputOptions FontAndDeadline(const std::filesystem::path& soundFont,
                                        std::chrono::milliseconds answerDeadline) {
  FluidSynthOutputOptions options;
  options.soundFontCandidates = {soundFont};
  options.pulseAnswerDeadline = answerDeadline;
  return options;
}

// What the window does while the open may hang: opens, asks for a chord and stops it.
void OpenAndPlay(SoundSession& session) {
  session.Open();
  session.PlayChord(6, kOpenSix, false, kSteel);
  session.Reset();
}

TEST(SoundServerStoppedWhilePlaying, CloseEndsAtItsDeadline) {
  if (!SystemSoundFont()) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  PrivatePulseServer server(dir.Path());
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  const ScopedEnv env("PULSE_SERVER", server.Address().c_str());
  FluidSynthOutputOptions options;
  // A server that has just started may be slow to answer its first clients.
  options.pulseAnswerDeadline = 10s;
  auto record = std::make_shared<MidiRecord>();
  OwnerLoop loop;
  const auto made = RecordedSession(options, record, loop);
  SoundSession& session = *made;
  session.Open();
  ASSERT_TRUE(loop.RunUntil([&] { return session.State() != SoundState::Opening; }, kHang));
  ASSERT_EQ(session.State(), SoundState::Playing)
      << ::testing::PrintToString(session.Midi().Diagnostics());
  session.PlayChord(6, kOpenSix, true, kSteel);
  ASSERT_TRUE(record->WaitForNoteOns(2, kHang));

  server.Stop();
  // Long enough for the audio in flight to fill what the server would take.
  std::this_thread::sleep_for(300ms);
  auto closing = std::async(std::launch::async, [&session] { return session.Close(); });
  const bool returned = closing.wait_for(kHang) == std::future_status::ready;
  server.Continue();
  EXPECT_TRUE(returned) << "the close waited for the stopped server";
  closing.wait();
  // Once the server goes on, whatever was left behind finishes.
  EXPECT_TRUE(record->WaitFor(Closed, kHang));
}

TEST(SoundServerThatNeverAnswers, NothingTheCallerDoesWaitsForIt) {
  const auto soundFont = SystemSoundFont();
  if (!soundFont) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  HungPulseServer server(dir.Path() / "native");
  ASSERT_TRUE(server.Listening());
  // As long as libpulse itself would wait for it.
  const FluidSynthOutputOptions options = FontAndDeadline(*soundFont, 5s);
  auto record = std::make_shared<MidiRecord>();
  OwnerLoop loop;
  {
    const auto made = RecordedSession(options, record, loop);
    SoundSession& session = *made;
    OpenAndPlay(session);
    loop.RunFor(200ms);
    EXPECT_EQ(session.State(), SoundState::Opening);
    EXPECT_TRUE(record->Calls().empty()) << "the open returned before the server could answer";
    EXPECT_EQ(session.Close(), CloseOutcome::Abandoned);
  }
  // The attempt left behind ends at the probe's deadline and the session's thread with it.
  EXPECT_TRUE(record->WaitFor(
      [](const std::vector<RecordedCall>& calls) {
        return !calls.empty() && calls.front().op == MidiOp::Open;
      },
      kHang));
  EXPECT_EQ(record->Calls().front().result, Code(MidiError::NoAudioOutput));
  std::this_thread::sleep_for(200ms);
}

struct StallCase {
  const char* name;
  // The server's packets that reach the program before it stops.
  int answers;
};

void PrintTo(const StallCase& row, std::ostream* os) {
  *os << row.name;
}

class SoundServerThatStalls : public ::testing::TestWithParam<StallCase> {};

// As a server that answered the start-up's first question and then hung: the open gives up at
// its deadline on the session's thread, and until then the caller plays, resets and closes
// without waiting.
TEST_P(SoundServerThatStalls, OpenGivesUpAtItsDeadlineAndNothingWaitsForIt) {
  const auto soundFont = SystemSoundFont();
  if (!soundFont) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  std::filesystem::create_directory(dir.Path() / "server");
  PrivatePulseServer server(dir.Path() / "server");
  if (!server.Started()) {
    GTEST_SKIP() << "no PulseAudio server could be started here";
  }
  PulseServerThatStalls front(dir.Path() / "front", server.Address().substr(5), GetParam().answers,
                              [&server] { server.Stop(); });
  ASSERT_TRUE(front.Listening());
  auto record = std::make_shared<MidiRecord>();
  OwnerLoop loop;
  const auto made = RecordedSession(FontAndDeadline(*soundFont, 2s), record, loop);
  SoundSession& session = *made;
  OpenAndPlay(session);
  EXPECT_EQ(session.State(), SoundState::Opening);

  ASSERT_TRUE(loop.RunUntil([&] { return session.State() != SoundState::Opening; }, kHang))
      << "the open waited for the stopped server";
  EXPECT_TRUE(front.Stalled()) << "the server stopped before it answered";
  EXPECT_EQ(session.State(), SoundState::Silent);
  ASSERT_FALSE(record->Calls().empty());
  EXPECT_EQ(record->Calls().front().op, MidiOp::Open);
  EXPECT_EQ(record->Calls().front().result, Code(MidiError::NoAudioOutput));
  EXPECT_TRUE(testing::Mentions(session.Midi().Diagnostics(), "did not answer"))
      << ::testing::PrintToString(session.Midi().Diagnostics());
  EXPECT_EQ(session.Close(), CloseOutcome::Closed);
  server.Continue();
}

const StallCase kStalls[] = {
    {"AfterGreeting", 1},
    {"AfterConnectingBeforeTheStream", 2},
};

INSTANTIATE_TEST_SUITE_P(Answers, SoundServerThatStalls, ::testing::ValuesIn(kStalls),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmora
