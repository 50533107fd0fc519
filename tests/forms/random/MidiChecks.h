// What may reach the MIDI output: one open first, well-formed messages of the
// kinds the program sends, and nothing once the output has been closed.
#pragma once

#include <cstddef>
#include <optional>

#include "Failure.h"
#include "sound/testing/RecordingOutput.h"

namespace velmora::random_use {

// Reads the calls the recording output has seen since the last look, checking
// each: one open first, well-formed messages only, nothing after the close.
class MidiChecker {
 public:
  [[nodiscard]] std::optional<Failure> CheckNew(const MidiRecord& record);

  [[nodiscard]] std::size_t CallsSeen() const { return next_; }
  [[nodiscard]] std::size_t ProgramChangesSeen() const { return programChanges_; }
  // The program of the last program change on channel 1, -1 before the first.
  [[nodiscard]] int LastVoice() const { return lastVoice_; }
  [[nodiscard]] bool Closed() const { return closed_; }
  [[nodiscard]] std::size_t NoteOnsSeen() const { return noteOns_; }

 private:
  [[nodiscard]] std::optional<Failure> CheckCall(const RecordedCall& call, std::size_t index);

  std::size_t next_ = 0;
  std::size_t programChanges_ = 0;
  std::size_t noteOns_ = 0;
  int lastVoice_ = -1;
  bool opened_ = false;
  bool closed_ = false;
};

}  // namespace velmora::random_use
