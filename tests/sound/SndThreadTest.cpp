#include "sound/SndThread.h"

#include <gtest/gtest.h>

#include <chrono>

#include "RecordingFixture.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Msg;
using testing::RecordingFixture;

// Generous: only a worker that never sends makes a test wait this long.
constexpr auto kPatience = 10s;

class SndThreadTest : public RecordingFixture {
 protected:
  void SetUp() override {
    OpenAndForget();
    player.CutNotes = false;
  }
};

TEST_F(SndThreadTest, PerformsEveryEventInOrder) {
  TSndThread worker(midi, player, {60, 0, 62, 1, 64}, 10);
  worker.Start();
  worker.Join();
  const auto calls = record->Calls();
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(calls[0].message, Msg(0x90, 60, 100));
  EXPECT_EQ(calls[1].message, Msg(0x90, 62, 100));
  EXPECT_EQ(calls[2].op, MidiOp::Reset);
  EXPECT_EQ(calls[3].message, Msg(0x90, 64, 100));
  EXPECT_TRUE(worker.Finished());
}

TEST_F(SndThreadTest, ReadsCutNotesFromTheSharedPlayer) {
  player.CutNotes = true;
  TSndThread worker(midi, player, {60}, 10);
  worker.Start();
  worker.Join();
  EXPECT_EQ(record->Messages(),
            (std::vector<std::uint32_t>{Msg(0xB0, 123, 0), Msg(0x90, 60, 100)}));
}

TEST_F(SndThreadTest, SendsNothingWhenTheOutputIsClosed) {
  ASSERT_TRUE(midi.MidiClose());
  record->Clear();
  TSndThread worker(midi, player, {60, 0, 62}, 10);
  worker.Start();
  worker.Join();
  EXPECT_TRUE(record->Calls().empty());
  EXPECT_TRUE(worker.Finished());
}

TEST_F(SndThreadTest, EmptySequenceEndsAtOnce) {
  TSndThread worker(midi, player, {}, 10);
  worker.Start();
  worker.Join();
  EXPECT_TRUE(worker.Finished());
  EXPECT_TRUE(record->Calls().empty());
}

TEST_F(SndThreadTest, StopAskedBeforeTheStartSendsNothing) {
  TSndThread worker(midi, player, {60, 62}, 10);
  worker.RequestStop();
  worker.Start();
  worker.Join();
  EXPECT_TRUE(record->Calls().empty());
}

TEST_F(SndThreadTest, StopDuringAPauseFinishesThePauseThenSendsNothingMore) {
  // The note is sent just before a long pause, so the stop arrives while the worker waits.
  TSndThread worker(midi, player, {60, 0, 62, 0, 64}, 1000);
  worker.Start();
  ASSERT_TRUE(record->WaitForNoteOns(1, kPatience));
  worker.RequestStop();
  EXPECT_FALSE(worker.Finished()) << "the stop request cut the pause short";
  worker.Join();
  EXPECT_EQ(NoteOnKeys(record->Messages()), std::vector<int>{60});
}

TEST_F(SndThreadTest, PausesAreReallyWaited) {
  // Not a speed check: each note may come late, never early, so four pauses of 100 ms cannot
  // pass in much less than 400 ms whatever the load on the machine.
  TSndThread worker(midi, player, {60, 0, 62, 0, 64, 0, 65, 0, 67}, 100);
  worker.Start();
  worker.Join();
  const auto calls = record->Calls();
  ASSERT_EQ(calls.size(), 5U);
  EXPECT_GE(calls.back().time - calls.front().time, 300ms);
}

}  // namespace
}  // namespace velmora
