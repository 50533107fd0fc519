// An output that plays nothing and keeps every call made to it with the moment it came,
// so that tests and benchmarks can see exactly what the program sent and when.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/MidiOutput.h"

namespace velmora {

enum class MidiOp { Open, Send, Reset, Close };

struct RecordedCall {
  MidiOp op = MidiOp::Send;
  std::uint32_t message = 0;  // the packed short message of a send, else 0
  MidiCode result = 0;        // what the output answered
  std::chrono::steady_clock::time_point time;
};

// What a recording output saw. It outlives the output (the MidiSeq owns the output, the test
// keeps the record), and every member may be used from any thread.
class MidiRecord {
 public:
  std::vector<RecordedCall> Calls() const;
  // The messages of the sends the output accepted, in order.
  std::vector<std::uint32_t> Messages() const;
  void Clear();

  // From now on every call of this kind answers the code (0: behave like a working device).
  void ScriptResult(MidiOp op, MidiCode code);
  MidiCode ScriptedResult(MidiOp op) const;

  // From now on every call of this kind waits, as a call into a sound server that does not
  // answer does, until it is let go.
  void Hold(MidiOp op);
  void LetGo(MidiOp op);
  // Waits while calls of this kind are held; counts the calls that have begun to wait.
  void WaitIfHeld(MidiOp op);
  [[nodiscard]] int HeldCalls(MidiOp op) const;

  // Waits until the calls recorded so far satisfy the condition, or the timeout passes.
  bool WaitFor(const std::function<bool(const std::vector<RecordedCall>&)>& condition,
               std::chrono::milliseconds timeout) const;
  // Waits until at least `count` accepted note-ons have been recorded.
  bool WaitForNoteOns(std::size_t count, std::chrono::milliseconds timeout) const;

  void Add(const RecordedCall& call);

  // As a sound server that goes away: tells the output's owner, through the handler the
  // output was given, that it plays no more. Sends are still taken.
  void LoseOutput();
  void SetLostHandler(std::function<void()> handler);

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<RecordedCall> calls_;
  std::array<std::atomic<MidiCode>, 4> scripted_{};
  std::array<bool, 4> held_{};
  std::array<int, 4> heldCalls_{};
  std::function<void()> lostHandler_;
};

// Behaves like a device: sends, resets and closes are refused with NotOpen while it is closed
// (and still recorded, so a test sees a send that came too late).
class RecordingOutput : public MidiOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<MidiRecord> record);

  MidiCode Open() override;
  MidiCode Send(std::uint32_t message) override;
  MidiCode Reset() override;
  MidiCode Close() override;
  void SetLostHandler(std::function<void()> handler) override;

 private:
  MidiCode Record(MidiOp op, std::uint32_t message, MidiCode result);

  std::shared_ptr<MidiRecord> record_;
  std::atomic<bool> open_{false};
};

// Passes every call on to `inner` and keeps it, with the answer and the moment the
// inner output had taken it, in `record`: what reached a real output, and when.
class ForwardingRecorder : public MidiOutput {
 public:
  ForwardingRecorder(std::unique_ptr<MidiOutput> inner, std::shared_ptr<MidiRecord> record);

  MidiCode Open() override;
  MidiCode Send(std::uint32_t message) override;
  MidiCode Reset() override;
  MidiCode Close() override;
  void NewChord() override;
  void SetLostHandler(std::function<void()> handler) override;
  [[nodiscard]] std::vector<std::string> Diagnostics() const override;

  [[nodiscard]] MidiOutput& Inner() const { return *inner_; }

 private:
  MidiCode Keep(MidiOp op, std::uint32_t message, MidiCode result);

  std::unique_ptr<MidiOutput> inner_;
  std::shared_ptr<MidiRecord> record_;
};

// The note-on keys among the accepted messages, in order.
std::vector<int> NoteOnKeys(const std::vector<std::uint32_t>& messages);

}  // namespace velmora
