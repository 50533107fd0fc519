/*
 * Checks which MIDI calls chord playbacks produce, in what order, and how a new playback ends the
 * one before it. The tests start chords on a player whose output is recorded, then mostly judge
 * the recorded calls, from the start or from a given voice change on. Workers send in the
 * background, so a test first waits for silence, for a first note or for the shutdown. Where
 * timing decides how much gets sent, the checks are bounds instead of exact counts.
 */
#include "sound/ChordPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "RecordingFixture.h"
#include "sound/ShortMessage.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Msg;
using testing::RecordingFixture;

// An upper limit for waits that normally end much sooner, so that a hang shows up as a failed
// assertion.
constexpr auto kPatience = 10s;
constexpr std::uint8_t M = MutedFret;
constexpr std::uint8_t kNylon = 24;
constexpr std::uint8_t kSteel = 25;

// By string number 1..7; element 0 unused.
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};        // 48 52 55 60 64
// No key here occurs in kFirstFretSix, so a note-on alone tells which of the two chords it came
// from. kCMajor would not do, as it shares 55 and 64.
const PerString<std::uint8_t> kOpenSix{0, 0, 0, 0, 0, 0, 0, 0};       // 40 45 50 55 59 64
const PerString<std::uint8_t> kFirstFretSix{0, 1, 1, 1, 1, 1, 1, 0};  // 41 46 51 56 60 65
const PerString<std::uint8_t> kAllMuted{0, M, M, M, M, M, M, M};

std::vector<RecordedCall> SendsAfter(const std::vector<RecordedCall>& calls, std::size_t index) {
  return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(index, calls.size())), calls.end()};
}

// Index of the n-th (from 0) accepted program change to `program` on channel 1.
std::size_t NthVoiceChange(const std::vector<RecordedCall>& calls, std::uint8_t program, int n) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The short circuit lets n fall only on a match: with n = 1 the first match leaves 0 and the
    // second is returned.
    if (calls[i].op == MidiOp::Send && calls[i].message == Msg(0xC0, program, 0) && n-- == 0) {
      return i;
    }
  }
  return calls.size();
}

class ChordPlayerTest : public RecordingFixture {
 protected:
  // Destroyed before midi and player, which it is built on, since those belong to the base class.
  ChordPlayer chords{midi, player};
};

TEST_F(ChordPlayerTest, PluckOpensSelectsTheVoiceAndSendsTheChordWithoutCuts) {
  std::size_t callsSeenByHook = 0;
  int hookCalls = 0;
  chords.SetOpenedHook([&] {
    ++hookCalls;
    callsSeenByHook = record->Calls().size();
  });
  chords.PlayChord(6, kCMajor, false, kNylon);
  chords.WaitUntilSilent();

  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(callsSeenByHook, 17U) << "the hook runs after the open and before the voice";
  auto messages = record->Messages();
  ASSERT_EQ(messages.size(), 16U + 1U + 5U);
  // Drops the 16 messages sent before the voice; with the open call itself they make the 17 calls
  // the hook saw.
  messages.erase(messages.begin(), messages.begin() + 16);
  EXPECT_EQ(messages, (std::vector<std::uint32_t>{Msg(0xC0, 24, 0), Msg(0x90, 48, 100),
                                                  Msg(0x90, 52, 100), Msg(0x90, 55, 100),
                                                  Msg(0x90, 60, 100), Msg(0x90, 64, 100)}));
  EXPECT_FALSE(player.CutNotes);
  EXPECT_EQ(chords.LastSequence(), (PlaySequence{48, 52, 55, 60, 64}));
}

TEST_F(ChordPlayerTest, VoiceIsSelectedOnEveryPlaybackEvenWhenUnchanged) {
  chords.PlayChord(6, kCMajor, false, kSteel);
  chords.PlayChord(6, kCMajor, false, kSteel);
  chords.WaitUntilSilent();
  const auto calls = record->Calls();
  // Index 1 is the second change, so a single selection for both playbacks would give calls.size()
  // and fail.
  EXPECT_LT(NthVoiceChange(calls, kSteel, 1), calls.size());
}

TEST_F(ChordPlayerTest, OutputThatCannotOpenLeavesEverythingAsItWas) {
  chords.PlayChord(6, kCMajor, false, kSteel);
  chords.WaitUntilSilent();
  ASSERT_TRUE(midi.MidiClose());
  record->ScriptResult(MidiOp::Open, 2);
  // Forgets the first playback and the close, so that the record holds just the open attempts made
  // below.
  record->Clear();
  int hookCalls = 0;
  chords.SetOpenedHook([&] { ++hookCalls; });

  chords.PlayChord(6, kOpenSix, true, kNylon);
  chords.PlayChord(6, kOpenSix, true, kNylon);

  EXPECT_EQ(hookCalls, 0);
  // Still the C major chord: a playback that could not open must not store the sequence of
  // kOpenSix.
  EXPECT_EQ(chords.LastSequence(), (PlaySequence{48, 52, 55, 60, 64}));
  EXPECT_EQ(chords.WorkerCount(), 0U);
  const auto calls = record->Calls();
  ASSERT_EQ(calls.size(), 2U) << "each playback tries to open again, and does nothing else";
  EXPECT_EQ(calls[0].op, MidiOp::Open);
  EXPECT_EQ(calls[1].op, MidiOp::Open);
}

TEST_F(ChordPlayerTest, ArpeggioSendsTheStringsInPatternOrderOnePauseApart) {
  chords.PlayChord(6, kCMajor, true, kNylon);
  chords.WaitUntilSilent();
  EXPECT_EQ(NoteOnKeys(record->Messages()), (std::vector<int>{48, 52, 55, 60, 64}));
  // Not a speed check: the notes may come late but never early, so the four pauses between
  // the first and the last note cannot take much less than 400 ms.
  std::vector<std::chrono::steady_clock::time_point> times;
  for (const auto& call : record->Calls()) {
    if (call.op == MidiOp::Send && IsNoteOn(call.message)) {
      times.push_back(call.time);
    }
  }
  ASSERT_EQ(times.size(), 5U);
  EXPECT_GE(times.back() - times.front(), 300ms);
}

TEST_F(ChordPlayerTest, NewPlaybackStopsThePreviousWorkerAfterItsCurrentEvent) {
  const std::set<int> first{40, 45, 50, 55, 59, 64};
  chords.PlayChord(6, kOpenSix, true, kNylon);
  // Makes sure the first worker is inside its arpeggio when the second playback arrives; otherwise
  // there might be nothing to stop.
  ASSERT_TRUE(record->WaitForNoteOns(1, kPatience));
  chords.PlayChord(6, kFirstFretSix, false, kSteel);
  chords.WaitUntilSilent();

  const auto calls = record->Calls();
  const std::size_t secondVoice = NthVoiceChange(calls, kSteel, 0);
  ASSERT_LT(secondVoice, calls.size());
  std::vector<int> late;
  std::vector<int> second;
  for (const auto& call : SendsAfter(calls, secondVoice)) {
    if (call.op == MidiOp::Send && IsNoteOn(call.message)) {
      const int key = Data1Of(call.message);
      (first.count(key) != 0 ? late : second).push_back(key);
    }
  }
  // One late note is allowed, as the first worker may already be busy with an event when the new
  // voice is selected.
  EXPECT_LE(late.size(), 1U) << "the earlier worker went on after its current event";
  EXPECT_EQ(second, (std::vector<int>{41, 46, 51, 56, 60, 65}));
}

TEST_F(ChordPlayerTest, AllMutedArpeggioPlaysNothingButStillStopsThePrevious) {
  chords.PlayChord(6, kOpenSix, true, kNylon);
  ASSERT_TRUE(record->WaitForNoteOns(1, kPatience));
  chords.PlayChord(6, kAllMuted, true, kNylon);
  EXPECT_EQ(chords.LastSequence(), (PlaySequence{0, 0, 0, 0}));
  chords.WaitUntilSilent();
  // One note was awaited and one more may slip out before the stop; an arpeggio left running would
  // give six.
  EXPECT_LE(NoteOnKeys(record->Messages()).size(), 2U);
}

TEST_F(ChordPlayerTest, ShutdownWithAWorkerPlayingSendsNothingToTheClosedOutput) {
  chords.PlayChord(7, PerString<std::uint8_t>{}, true, kSteel);
  ASSERT_TRUE(record->WaitForNoteOns(1, kPatience));
  // Comes before the close because the workers must be gone before the output they send to.
  chords.Shutdown();
  EXPECT_EQ(chords.WorkerCount(), 0U);
  ASSERT_TRUE(midi.MidiClose());
  // Let a worker that had survived the shutdown show itself.
  std::this_thread::sleep_for(300ms);

  const auto calls = record->Calls();
  const auto close = std::find_if(calls.begin(), calls.end(),
                                  [](const RecordedCall& c) { return c.op == MidiOp::Close; });
  ASSERT_NE(close, calls.end());
  EXPECT_EQ(std::next(close), calls.end()) << "something was sent after the close";
  // Seven open strings would give seven notes, so a smaller number shows that the arpeggio was cut
  // short.
  EXPECT_LT(NoteOnKeys(record->Messages()).size(), 7U) << "the worker was not stopped";
}

TEST_F(ChordPlayerTest, EndedWorkerIsReleasedByTheNextPlayChord) {
  chords.PlayChord(6, kCMajor, false, kNylon);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!chords.Silent() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(chords.Silent());
  EXPECT_EQ(chords.WorkerCount(), 1U) << "nothing is released between playbacks";
  chords.PlayChord(6, kCMajor, false, kNylon);
  // A count of 2 would mean that the first worker was still held beside the new one.
  EXPECT_EQ(chords.WorkerCount(), 1U) << "the ended worker was kept";
}

TEST_F(ChordPlayerTest, ManyPlaybacksInARowWhileWorkersPlay) {
  // The user-interface thread changes the chord as fast as it can while arpeggios play, and
  // resets the output now and then as switching automatic sound off does.
  constexpr int kPlaybacks = 300;
  for (int i = 0; i < kPlaybacks; ++i) {
    // Two of three playbacks are arpeggios. Step 0 plays C major at once on six strings with
    // nylon; step 1 runs an arpeggio over seven open strings with steel.
    const bool arpeggio = i % 3 != 0;
    chords.PlayChord(i % 2 == 0 ? 6 : 7, i % 4 == 0 ? kCMajor : kOpenSix, arpeggio,
                     i % 2 == 0 ? kNylon : kSteel);
    if (i % 10 == 0) {
      midi.MidiReset();
    }
    if (i % 50 == 0) {
      std::this_thread::sleep_for(20ms);
    }
  }
  chords.Shutdown();
  ASSERT_TRUE(midi.MidiClose());

  const auto calls = record->Calls();
  EXPECT_EQ(calls.back().op, MidiOp::Close) << "something was sent after the close";
  for (const auto& call : calls) {
    if (call.op == MidiOp::Send) {
      // Every message arrived whole: a status byte and two data bytes.
      EXPECT_GE(StatusOf(call.message), 0x80);
      EXPECT_LT(Data1Of(call.message), 0x80);
      EXPECT_LT(Data2Of(call.message), 0x80);
      EXPECT_EQ(call.result, 0U);
    }
  }
  EXPECT_EQ(chords.WorkerCount(), 0U);
}

}  // namespace
}  // namespace velmora
