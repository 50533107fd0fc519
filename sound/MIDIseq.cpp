/*
 * Guards one MIDI output with a lock and an open flag, and turns note, program and silence
 * requests into packed short messages. Channel messages pass through SendChannelMessage, which
 * checks the ranges, and then SendShort, which holds the lock for that single send. The send
 * routines do not test the open flag, so MidiOpen has to succeed first; a closed output answers
 * with its own code.
 */
#include "MIDIseq.h"

#include <stdexcept>

#include "ShortMessage.h"

namespace velmora {

namespace {

constexpr std::uint8_t kMaxDataByte = 127;

bool IsChannel(std::uint8_t channel) {
  return channel >= 1 && channel <= kMidiChannelCount;
}

}  // namespace

MidiSeq::MidiSeq(std::unique_ptr<MidiOutput> output) : midiHandle_(std::move(output)) {
  if (!midiHandle_) {
    throw std::invalid_argument("MidiSeq needs an output");
  }
}

MidiSeq::~MidiSeq() {
  if (midiOpened_.load()) {
    MidiClose();
  }
}

// Codes are 32 bits wide and the stored result 16, so 0x10003 would be kept as 3.
void MidiSeq::StoreResult(MidiCode code) {
  midiResult_.store(static_cast<std::uint16_t>(code & 0xFFFFU), std::memory_order_relaxed);
}

bool MidiSeq::MidiOpen(TMidiPlayer& player) {
  if (midiOpened_.load()) {
    return true;
  }
  MidiCode code = 0;
  {
    // The lock is released before MidiResetPrograms, whose sends take it again; the mutex is not
    // recursive, so holding it until then would deadlock.
    const std::scoped_lock lock(outputLock_);
    code = midiHandle_->Open();
  }
  StoreResult(code);
  const bool opened = code == 0;
  if (opened) {
    midiOpened_.store(true);
    MidiResetPrograms();
  }
  // A failed attempt gives the player its values too, so a later open finds them set.
  player.Channel = 1;
  player.CutNotes = true;
  player.Velocity = 100;
  return opened;
}

bool MidiSeq::MidiClose() {
  MidiCode code = 0;
  {
    const std::scoped_lock lock(outputLock_);
    code = midiHandle_->Close();
  }
  StoreResult(code);
  // A failed close leaves the flag set, so the destructor tries to close again.
  if (code != 0) {
    return false;
  }
  midiOpened_.store(false);
  return true;
}

MidiCode MidiSeq::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  const std::scoped_lock lock(outputLock_);
  return midiHandle_->Send(PackShortMessage(status, data1, data2));
}

MidiCode MidiSeq::SendChannelMessage(std::uint8_t statusKind, std::uint8_t channel,
                                     std::uint8_t data1, std::uint8_t data2) {
  // Outside 1..16 the status byte would spill into the next kind of message (channel 17 of a
  // control change is a program change), and a data byte above 127 would read as a status.
  if (!IsChannel(channel) || data1 > kMaxDataByte || data2 > kMaxDataByte) {
    return Code(MidiError::InvalidMessage);
  }
  return SendShort(static_cast<std::uint8_t>(statusKind + channel - 1), data1, data2);
}

void MidiSeq::MidiNoteOn(const TMidiPlayer& player, std::uint16_t note) {
  const std::uint8_t channel = player.Channel;
  if (player.CutNotes) {
    MidiAllNotesOff(player, channel);
  }
  // Checked before the narrowing to eight bits, which would turn 300 into the valid key 44.
  if (note > kMaxDataByte) {
    StoreResult(Code(MidiError::InvalidMessage));
    return;
  }
  StoreResult(
      SendChannelMessage(kNoteOnStatus, channel, static_cast<std::uint8_t>(note), player.Velocity));
}

void MidiSeq::MidiProgramChange(const TMidiPlayer& player, std::uint8_t program) {
  StoreResult(SendChannelMessage(kProgramChangeStatus, player.Channel, program, 0));
}

void MidiSeq::MidiAllNotesOff(const TMidiPlayer& /*player*/, std::uint8_t channel) {
  StoreResult(SendChannelMessage(kControlChangeStatus, channel, kAllNotesOffController, 0));
}

void MidiSeq::MidiResetPrograms() {
  // The results are dropped, so after a successful open `midiResult_` still holds the open's 0.
  for (std::uint8_t channel = 1; channel <= kMidiChannelCount; ++channel) {
    SendChannelMessage(kProgramChangeStatus, channel, 0, 0);
  }
}

void MidiSeq::MidiReset() {
  MidiCode code = 0;
  {
    const std::scoped_lock lock(outputLock_);
    code = midiHandle_->Reset();
  }
  StoreResult(code);
}

void MidiSeq::MidiNewChord() {
  const std::scoped_lock lock(outputLock_);
  midiHandle_->NewChord();
}

// Takes no lock here: each output has to make its Diagnostics thread-safe itself.
std::vector<std::string> MidiSeq::Diagnostics() const {
  return midiHandle_->Diagnostics();
}

}  // namespace velmora
