// The output's life in a running program, on a recording output the test can make slow, make
// fail and take away: the opening off the caller's thread, the chords asked for meanwhile, the
// output lost and opened again, and the close that does not wait past its deadline.
#include "sound/SoundSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "OwnerLoop.h"
#include "sound/ShortMessage.h"
#include "sound/testing/RecordingOutput.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::OwnerLoop;

constexpr auto kPatience = 10s;
constexpr std::uint8_t M = MutedFret;
constexpr std::uint8_t kSteel = 25;
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};   // 48 52 55 60 64
const PerString<std::uint8_t> kOpenSix{0, 0, 0, 0, 0, 0, 0, 0};  // 40 45 50 55 59 64
const std::vector<int> kCMajorKeys{48, 52, 55, 60, 64};
const std::vector<int> kOpenSixKeys{40, 45, 50, 55, 59, 64};

int CountOf(const MidiRecord& record, MidiOp op) {
  const auto calls = record.Calls();
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [op](const auto& c) { return c.op == op; }));
}

std::vector<MidiOp> Ops(const MidiRecord& record) {
  std::vector<MidiOp> ops;
  for (const auto& call : record.Calls()) {
    if (call.op != MidiOp::Send) {
      ops.push_back(call.op);
    }
  }
  return ops;
}

class SoundSessionTest : public ::testing::Test {
 protected:
  // The loop is declared first: the session posts to it until the session has gone.
  OwnerLoop loop;
  std::shared_ptr<MidiRecord> record = std::make_shared<MidiRecord>();
  SoundSessionOptions options;
  std::unique_ptr<SoundSession> session;

  void Make() {
    session = std::make_unique<SoundSession>(std::make_unique<RecordingOutput>(record),
                                             loop.Poster(), options);
  }
  bool WaitForState(SoundState state) {
    return loop.RunUntil([&] { return session->State() == state; }, kPatience);
  }
  std::vector<int> PlayedKeys(std::size_t count) {
    EXPECT_TRUE(record->WaitForNoteOns(count, kPatience));
    session->Chords().WaitUntilSilent();
    return NoteOnKeys(record->Messages());
  }
};

TEST_F(SoundSessionTest, NothingOpensBeforeOpenAndTheLatestChordAskedForPlaysOnceOpen) {
  Make();
  session->PlayChord(6, kCMajor, false, kSteel);
  session->PlayChord(6, kOpenSix, false, kSteel);
  loop.RunFor(50ms);
  EXPECT_TRUE(record->Calls().empty()) << "the output was touched before Open";
  EXPECT_EQ(session->State(), SoundState::Opening);

  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  EXPECT_EQ(PlayedKeys(6), kOpenSixKeys) << "not the latest chord, or more than one";
  EXPECT_EQ(CountOf(*record, MidiOp::Open), 1);
}

TEST_F(SoundSessionTest, ChordsAskedForWhileTheOpenHangsWaitAndOnlyTheLatestPlays) {
  record->Hold(MidiOp::Open);
  Make();
  session->Open();
  ASSERT_TRUE(loop.RunUntil([&] { return record->HeldCalls(MidiOp::Open) == 1; }, kPatience));
  // The caller is never held: every call returns while the output's open hangs.
  session->PlayChord(6, kOpenSix, true, kSteel);
  session->PlayChord(6, kCMajor, false, kSteel);
  session->Reset();
  EXPECT_EQ(session->State(), SoundState::Opening);

  record->LetGo(MidiOp::Open);
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  EXPECT_EQ(PlayedKeys(5), kCMajorKeys);
  EXPECT_EQ(CountOf(*record, MidiOp::Reset), 0) << "a reset reached an output not yet open";
}

TEST_F(SoundSessionTest, FailedOpenDropsTheChordAndRetriesOnlyAfterTheDelay) {
  record->ScriptResult(MidiOp::Open, Code(MidiError::NoAudioOutput));
  options.firstRetryDelay = 1h;
  Make();
  session->PlayChord(6, kCMajor, false, kSteel);
  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Silent));
  // Too soon after the failure: no attempt, and the chord is not kept for later.
  session->PlayChord(6, kOpenSix, false, kSteel);
  record->ScriptResult(MidiOp::Open, 0);
  loop.RunFor(100ms);
  EXPECT_EQ(CountOf(*record, MidiOp::Open), 1);
  EXPECT_EQ(session->State(), SoundState::Silent);
  EXPECT_TRUE(record->Messages().empty());
}

TEST_F(SoundSessionTest, ChordAfterTheRetryDelayOpensAgainAndPlays) {
  record->ScriptResult(MidiOp::Open, Code(MidiError::NoAudioOutput));
  options.firstRetryDelay = 0ms;
  Make();
  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Silent));
  record->ScriptResult(MidiOp::Open, 0);
  session->PlayChord(6, kCMajor, false, kSteel);
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  EXPECT_EQ(PlayedKeys(5), kCMajorKeys);
  EXPECT_EQ(CountOf(*record, MidiOp::Open), 2);
}

TEST_F(SoundSessionTest, LostOutputIsClosedAndOpenedAgainByTheNextChord) {
  options.firstRetryDelay = 1h;  // no attempt in the background here
  Make();
  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  record->LoseOutput();
  ASSERT_TRUE(WaitForState(SoundState::Silent));
  record->Clear();
  session->PlayChord(6, kCMajor, false, kSteel);
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  EXPECT_EQ(PlayedKeys(5), kCMajorKeys);
  const auto ops = Ops(*record);
  ASSERT_GE(ops.size(), 2U);
  EXPECT_EQ(ops[0], MidiOp::Close);
  EXPECT_EQ(ops[1], MidiOp::Open);
}

TEST_F(SoundSessionTest, LostOutputComesBackInTheBackgroundWhenTheServerDoes) {
  options.firstRetryDelay = 20ms;
  Make();
  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  // The server is gone for the first attempts, then back.
  record->ScriptResult(MidiOp::Open, Code(MidiError::NoAudioOutput));
  record->LoseOutput();
  ASSERT_TRUE(WaitForState(SoundState::Silent));
  ASSERT_TRUE(loop.RunUntil([&] { return CountOf(*record, MidiOp::Open) >= 3; }, kPatience));
  record->ScriptResult(MidiOp::Open, 0);
  ASSERT_TRUE(WaitForState(SoundState::Playing)) << "the sound did not come back by itself";
  // Nothing was asked for meanwhile, so nothing plays.
  EXPECT_TRUE(NoteOnKeys(record->Messages()).empty());
}

TEST_F(SoundSessionTest, CloseStopsTheWorkersThenClosesTheOutputLast) {
  Make();
  session->Open();
  ASSERT_TRUE(WaitForState(SoundState::Playing));
  session->PlayChord(7, PerString<std::uint8_t>{}, true, kSteel);
  ASSERT_TRUE(record->WaitForNoteOns(1, kPatience));
  EXPECT_EQ(session->Close(), CloseOutcome::Closed);
  session->PlayChord(6, kCMajor, false, kSteel);
  std::this_thread::sleep_for(300ms);
  const auto calls = record->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, MidiOp::Close) << "something reached the output after its close";
  EXPECT_LT(NoteOnKeys(record->Messages()).size(), 7U) << "the arpeggio was not stopped";
}

struct HangCase {
  const char* name;
  MidiOp hangs;
};

class SessionWithAHangingOutput : public SoundSessionTest,
                                  public ::testing::WithParamInterface<HangCase> {};

// A close that cannot finish in time (the output's close, or an open still under way, waits on
// a sound server that does not answer) gives up at its deadline; the session's thread finishes
// on its own once the output returns, with everything it uses still there.
TEST_P(SessionWithAHangingOutput, CloseGivesUpAtItsDeadline) {
  const MidiOp hangs = GetParam().hangs;
  options.closeDeadline = 100ms;
  Make();
  if (hangs == MidiOp::Close) {
    session->Open();
    ASSERT_TRUE(WaitForState(SoundState::Playing));
    session->PlayChord(6, kCMajor, false, kSteel);
    ASSERT_TRUE(record->WaitForNoteOns(5, kPatience));
  }
  record->Hold(hangs);
  if (hangs == MidiOp::Open) {
    session->Open();
    ASSERT_TRUE(loop.RunUntil([&] { return record->HeldCalls(hangs) == 1; }, kPatience));
  }

  EXPECT_EQ(session->Close(), CloseOutcome::Abandoned);
  EXPECT_TRUE(session->Abandoned());
  EXPECT_EQ(record->HeldCalls(hangs), 1);
  session.reset();
  record->LetGo(hangs);
  EXPECT_TRUE(record->WaitFor(
      [](const std::vector<RecordedCall>& calls) {
        return !calls.empty() && calls.back().op == MidiOp::Close;
      },
      kPatience))
      << "the session's thread did not finish once the output returned";
}

INSTANTIATE_TEST_SUITE_P(Hangs, SessionWithAHangingOutput,
                         ::testing::Values(HangCase{"InItsClose", MidiOp::Close},
                                           HangCase{"InItsOpen", MidiOp::Open}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmora
