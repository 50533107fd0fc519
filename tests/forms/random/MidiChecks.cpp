#include "MidiChecks.h"

#include <chrono>
#include <string>

#include "sound/ShortMessage.h"

namespace velmora::random_use {

namespace {

// MIDI keys of the lowest and the highest note a string can give: the seven-string
// guitar's open Ре and the six-string guitar's first string on its tenth fret.
constexpr int kLowestKey = 38;
constexpr int kHighestKey = 74;
constexpr int kVelocity = 100;
constexpr int kNylon = 24;
constexpr int kSteel = 25;

std::optional<Failure> Fail(std::string check, std::string detail) {
  return Failure{std::move(check), std::move(detail)};
}

std::string Hex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 20; shift >= 0; shift -= 4) {
    text += kDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
  }
  return text;
}

}  // namespace

std::optional<Failure> MidiChecker::CheckNew(const MidiRecord& record) {
  std::optional<Failure> found;
  // The condition runs under the record's lock, so the calls are read in place, once each.
  (void)record.WaitFor(
      [&](const std::vector<RecordedCall>& calls) {
        while (next_ < calls.size() && !found) {
          found = CheckCall(calls[next_], next_);
          ++next_;
        }
        return true;
      },
      std::chrono::milliseconds(0));
  return found;
}

std::optional<Failure> MidiChecker::CheckCall(const RecordedCall& call, std::size_t index) {
  const std::string at = "MIDI call " + std::to_string(index + 1);
  switch (call.op) {
    case MidiOp::Open:
      if (opened_ || index != 0) {
        return Fail("midi open", at + ": the output was opened again");
      }
      if (call.result != 0) {
        return Fail("midi open", at + ": the open failed");
      }
      opened_ = true;
      return std::nullopt;
    case MidiOp::Close:
      if (closed_) {
        return Fail("midi close", at + ": the output was closed twice");
      }
      closed_ = true;
      return std::nullopt;
    case MidiOp::Reset:
      if (closed_ || call.result != 0) {
        return Fail("midi after close", at + ": a reset reached a closed output");
      }
      return std::nullopt;
    case MidiOp::Send:
      break;
  }
  if (closed_ || call.result != 0) {
    return Fail("midi after close", at + ": " + Hex(call.message) + " was sent to a closed output");
  }
  const std::uint32_t m = call.message;
  const int status = StatusOf(m);
  const int data1 = Data1Of(m);
  const int data2 = Data2Of(m);
  bool good = (m >> 24U) == 0;
  if (status == kNoteOnStatus) {
    good = good && data1 >= kLowestKey && data1 <= kHighestKey && data2 == kVelocity;
    ++noteOns_;
  } else if ((status & 0xF0) == kProgramChangeStatus) {
    // Program 0 on every channel as the output opens; the guitar voice on channel 1 only.
    good = good && data2 == 0 &&
           (data1 == 0 || (status == kProgramChangeStatus && (data1 == kNylon || data1 == kSteel)));
    ++programChanges_;
    if (status == kProgramChangeStatus) {
      lastVoice_ = data1;
    }
  } else if (status == kControlChangeStatus) {
    good = good && data1 == kAllNotesOffController && data2 == 0;
  } else {
    good = false;
  }
  if (!good) {
    return Fail("midi message", at + ": " + Hex(m) + " is no message the program sends");
  }
  return std::nullopt;
}

}  // namespace velmora::random_use
