// An output in front of another: every call goes through to the real one and is kept, with
// the moment the real one had taken it, in a MidiRecord. So a benchmark reads when a note-on
// reached the synthesiser itself, not just when the program asked for it.
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "sound/MidiOutput.h"
#include "sound/RecordingOutput.h"

namespace velmora::bench {

class TimedOutput : public MidiOutput {
 public:
  TimedOutput(std::unique_ptr<MidiOutput> inner, std::shared_ptr<MidiRecord> record)
      : inner_(std::move(inner)), record_(std::move(record)) {}

  MidiCode Open() override { return Keep(MidiOp::Open, 0, inner_->Open()); }
  MidiCode Send(std::uint32_t message) override {
    return Keep(MidiOp::Send, message, inner_->Send(message));
  }
  MidiCode Reset() override { return Keep(MidiOp::Reset, 0, inner_->Reset()); }
  MidiCode Close() override { return Keep(MidiOp::Close, 0, inner_->Close()); }
  [[nodiscard]] std::vector<std::string> Diagnostics() const override {
    return inner_->Diagnostics();
  }

  [[nodiscard]] MidiOutput& Inner() const { return *inner_; }

 private:
  MidiCode Keep(MidiOp op, std::uint32_t message, MidiCode result) {
    record_->Add(
        {.op = op, .message = message, .result = result, .time = std::chrono::steady_clock::now()});
    return result;
  }

  std::unique_ptr<MidiOutput> inner_;
  std::shared_ptr<MidiRecord> record_;
};

}  // namespace velmora::bench
