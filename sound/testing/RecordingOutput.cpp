/*
 * Keeps a list of MIDI calls with their results and times, which a test can read or wait on from
 * another thread. RecordingOutput fills it without making a sound, answering from its own open
 * state and the results scripted in the record; ForwardingRecorder passes each call to another
 * output and notes what that answered. One mutex and one condition variable serve the calls and
 * the holds, while scripted results are read and set without the mutex. The outputs share
 * ownership of the record, so it can outlive them.
 */
#include "RecordingOutput.h"

#include <stdexcept>

#include "sound/ShortMessage.h"

namespace velmora {

namespace {

// The operation's numeric value is its slot in the per-operation tables; at() throws for a value
// beyond their end.
std::size_t Index(MidiOp op) {
  return static_cast<std::size_t>(op);
}

}  // namespace

std::vector<RecordedCall> MidiRecord::Calls() const {
  const std::scoped_lock lock(lock_);
  return calls_;
}

std::vector<std::uint32_t> MidiRecord::Messages() const {
  const std::scoped_lock lock(lock_);
  std::vector<std::uint32_t> messages;
  for (const auto& call : calls_) {
    // Sends that were answered with an error are left out.
    if (call.op == MidiOp::Send && call.result == 0) {
      messages.push_back(call.message);
    }
  }
  return messages;
}

void MidiRecord::Clear() {
  const std::scoped_lock lock(lock_);
  calls_.clear();
}

void MidiRecord::ScriptResult(MidiOp op, MidiCode code) {
  // Stays in force for every later call of this operation until another code is set.
  scripted_.at(Index(op)).store(code);
}

MidiCode MidiRecord::ScriptedResult(MidiOp op) const {
  return scripted_.at(Index(op)).load();
}

void MidiRecord::Hold(MidiOp op) {
  const std::scoped_lock lock(lock_);
  held_.at(Index(op)) = true;
}

void MidiRecord::LetGo(MidiOp op) {
  {
    const std::scoped_lock lock(lock_);
    held_.at(Index(op)) = false;
  }
  changed_.notify_all();
}

void MidiRecord::WaitIfHeld(MidiOp op) {
  std::unique_lock lock(lock_);
  if (!held_.at(Index(op))) {
    return;
  }
  // Counted and announced before the wait, so a test can tell that a call has arrived and is being
  // held. The count is not lowered when the call goes on.
  ++heldCalls_.at(Index(op));
  changed_.notify_all();
  // The wait gives up the lock, so LetGo can take it. The condition is tested again after each
  // wake-up, because Add signals the same variable.
  changed_.wait(lock, [this, op] { return !held_.at(Index(op)); });
}

int MidiRecord::HeldCalls(MidiOp op) const {
  const std::scoped_lock lock(lock_);
  return heldCalls_.at(Index(op));
}

bool MidiRecord::WaitFor(const std::function<bool(const std::vector<RecordedCall>&)>& condition,
                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(lock_);
  // The condition runs with the lock held, so it must use the list it is given and not call the
  // record's locking methods. It is tested before waiting too: one already met returns at once.
  return changed_.wait_for(lock, timeout, [&] { return condition(calls_); });
}

bool MidiRecord::WaitForNoteOns(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitFor(
      [count](const std::vector<RecordedCall>& calls) {
        std::size_t noteOns = 0;
        for (const auto& call : calls) {
          if (call.op == MidiOp::Send && call.result == 0 && IsNoteOn(call.message)) {
            ++noteOns;
          }
        }
        // Counts what has been in the list since the last Clear; a count of 0 is met immediately.
        return noteOns >= count;
      },
      timeout);
}

void MidiRecord::Add(const RecordedCall& call) {
  {
    const std::scoped_lock lock(lock_);
    calls_.push_back(call);
  }
  changed_.notify_all();
}

void MidiRecord::SetLostHandler(std::function<void()> handler) {
  const std::scoped_lock lock(lock_);
  lostHandler_ = std::move(handler);
}

void MidiRecord::LoseOutput() {
  // Copied under the lock but called without it, so the handler may use the record or set another
  // handler without a deadlock.
  std::function<void()> handler;
  {
    const std::scoped_lock lock(lock_);
    handler = lostHandler_;
  }
  if (handler) {
    handler();
  }
}

RecordingOutput::RecordingOutput(std::shared_ptr<MidiRecord> record) : record_(std::move(record)) {
  // Checked once here, since every call uses the record without a test.
  if (!record_) {
    throw std::invalid_argument("RecordingOutput needs a record");
  }
}

MidiCode RecordingOutput::Record(MidiOp op, std::uint32_t message, MidiCode result) {
  record_->Add({op, message, result, std::chrono::steady_clock::now()});
  return result;
}

MidiCode RecordingOutput::Open() {
  // Held before the open state is looked at, so the answer reflects the state once the call is let
  // go. Send and Reset do not stop for a hold.
  record_->WaitIfHeld(MidiOp::Open);
  if (open_) {
    return Record(MidiOp::Open, 0, Code(MidiError::AlreadyOpen));
  }
  const MidiCode result = record_->ScriptedResult(MidiOp::Open);
  if (result == 0) {
    open_ = true;
  }
  return Record(MidiOp::Open, 0, result);
}

MidiCode RecordingOutput::Send(std::uint32_t message) {
  if (!open_) {
    return Record(MidiOp::Send, message, Code(MidiError::NotOpen));
  }
  return Record(MidiOp::Send, message, record_->ScriptedResult(MidiOp::Send));
}

MidiCode RecordingOutput::Reset() {
  if (!open_) {
    return Record(MidiOp::Reset, 0, Code(MidiError::NotOpen));
  }
  return Record(MidiOp::Reset, 0, record_->ScriptedResult(MidiOp::Reset));
}

MidiCode RecordingOutput::Close() {
  record_->WaitIfHeld(MidiOp::Close);
  if (!open_) {
    return Record(MidiOp::Close, 0, Code(MidiError::NotOpen));
  }
  // A scripted failure leaves the output open, so the next Close is answered from the script again
  // and not with NotOpen.
  const MidiCode result = record_->ScriptedResult(MidiOp::Close);
  if (result == 0) {
    open_ = false;
  }
  return Record(MidiOp::Close, 0, result);
}

// Kept in the record, so that LoseOutput can call it without access to the output.
void RecordingOutput::SetLostHandler(std::function<void()> handler) {
  record_->SetLostHandler(std::move(handler));
}

std::vector<int> NoteOnKeys(const std::vector<std::uint32_t>& messages) {
  std::vector<int> keys;
  for (auto message : messages) {
    // Keys come in the order of the messages, with repeated ones kept.
    if (IsNoteOn(message)) {
      keys.push_back(Data1Of(message));
    }
  }
  return keys;
}

ForwardingRecorder::ForwardingRecorder(std::unique_ptr<MidiOutput> inner,
                                       std::shared_ptr<MidiRecord> record)
    : inner_(std::move(inner)), record_(std::move(record)) {}

MidiCode ForwardingRecorder::Open() {
  // The inner call runs before Keep, so a waiting test sees the entry only after the real output
  // has answered, and the time noted is that of the answer.
  return Keep(MidiOp::Open, 0, inner_->Open());
}

MidiCode ForwardingRecorder::Send(std::uint32_t message) {
  return Keep(MidiOp::Send, message, inner_->Send(message));
}

MidiCode ForwardingRecorder::Reset() {
  return Keep(MidiOp::Reset, 0, inner_->Reset());
}

MidiCode ForwardingRecorder::Close() {
  return Keep(MidiOp::Close, 0, inner_->Close());
}

void ForwardingRecorder::NewChord() {
  // Passed on without an entry in the record.
  inner_->NewChord();
}

void ForwardingRecorder::SetLostHandler(std::function<void()> handler) {
  // Goes to the inner output and not to the record, so the record's LoseOutput does not reach this
  // handler.
  inner_->SetLostHandler(std::move(handler));
}

std::vector<std::string> ForwardingRecorder::Diagnostics() const {
  return inner_->Diagnostics();
}

MidiCode ForwardingRecorder::Keep(MidiOp op, std::uint32_t message, MidiCode result) {
  record_->Add({op, message, result, std::chrono::steady_clock::now()});
  return result;
}

}  // namespace velmora
