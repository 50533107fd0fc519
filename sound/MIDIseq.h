// The program's only contact with sound: one MIDI output, opened once, sent
// three-byte channel messages from the user-interface thread and from the playback worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MidiOutput.h"

namespace velmora {

// What a note is played with. The caller owns it (the window keeps the one `MidiPlayer`)
// and hands it to the routines that need it. The fields are atomic because the playback
// worker reads them while the user-interface thread may clear `CutNotes` for the next chord.
struct TMidiPlayer {
  std::atomic<std::uint8_t> Channel{1};     // 1..16
  std::atomic<bool> CutNotes{true};         // every note first silences the channel
  std::atomic<std::uint8_t> Velocity{100};  // 0..127
};

inline constexpr std::uint8_t kMidiChannelCount = 16;

class MidiSeq {
 public:
  explicit MidiSeq(std::unique_ptr<MidiOutput> output);
  MidiSeq(const MidiSeq&) = delete;
  MidiSeq& operator=(const MidiSeq&) = delete;
  // Closes the output if it is still open; the workers must have been stopped before.
  ~MidiSeq();

  // Opens the output unless it is open already; gives the player its initial values
  // (channel 1, cut notes, velocity 100) whenever it tries. True when the output is open.
  bool MidiOpen(TMidiPlayer& player);
  bool MidiClose();

  // A note-on on the player's channel, preceded by All Notes Off when `CutNotes` is set.
  // A key above 127 is not a MIDI key: nothing is sent and `MidiResult` says so.
  void MidiNoteOn(const TMidiPlayer& player, std::uint16_t note);
  void MidiProgramChange(const TMidiPlayer& player, std::uint8_t program);
  // All Notes Off on the given channel; the player's own channel is not consulted.
  void MidiAllNotesOff(const TMidiPlayer& player, std::uint8_t channel);
  // Program 0 on all sixteen channels, channel 1 first; the results are not kept.
  void MidiResetPrograms();
  // Silences every note on every channel.
  void MidiReset();
  // Tells the output that a new chord begins, so that the notes of the chord it replaces that
  // have not yet sounded need not sound.
  void MidiNewChord();

  [[nodiscard]] bool MidiOpened() const { return midiOpened_.load(); }
  // The low 16 bits of the last recorded result; last writer wins between the threads.
  [[nodiscard]] std::uint16_t MidiResult() const {
    return midiResult_.load(std::memory_order_relaxed);
  }
  [[nodiscard]] std::vector<std::string> Diagnostics() const;

 private:
  // Every send goes through here, under one lock, so that each message reaches the
  // output whole even when the worker and the user-interface thread send at once.
  MidiCode SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  MidiCode SendChannelMessage(std::uint8_t statusKind, std::uint8_t channel, std::uint8_t data1,
                              std::uint8_t data2);
  void StoreResult(MidiCode code);

  // The output behind the handle lives as long as this object; open and close only change
  // its state, so a stray send from a late worker meets a closed output, not a dead object.
  std::unique_ptr<MidiOutput> midiHandle_;
  std::atomic<bool> midiOpened_{false};
  std::atomic<std::uint16_t> midiResult_{0};
  mutable std::mutex outputLock_;
};

}  // namespace velmora
