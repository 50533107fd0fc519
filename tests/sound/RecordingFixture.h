// A MidiSeq on a recording output, for the tests that check what reaches the output.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "sound/MIDIseq.h"
#include "sound/testing/RecordingOutput.h"

namespace velmora::testing {

class RecordingFixture : public ::testing::Test {
 protected:
  // Opens the output and forgets the open and its sixteen program changes.
  void OpenAndForget() {
    ASSERT_TRUE(midi.MidiOpen(player));
    record->Clear();
  }

  std::shared_ptr<MidiRecord> record = std::make_shared<MidiRecord>();
  MidiSeq midi{std::make_unique<RecordingOutput>(record)};
  TMidiPlayer player;
};

// The packed word of a three-byte message, written as the bytes go on the wire.
constexpr std::uint32_t Msg(std::uint32_t status, std::uint32_t data1, std::uint32_t data2) {
  return status | (data1 << 8U) | (data2 << 16U);
}

}  // namespace velmora::testing
