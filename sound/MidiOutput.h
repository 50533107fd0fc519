// The four operations every MIDI output offers, whatever synthesiser answers behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The answer of an output operation: 0 for success, anything else names the failure.
using MidiCode = std::uint32_t;

// The failures our own outputs report. Other outputs may give other non-zero codes.
enum class MidiError : MidiCode {
  None = 0,
  NotOpen = 1,          // a send, reset or close on an output that is not open
  AlreadyOpen = 2,      // an open on an output that is open
  InvalidMessage = 3,   // a short message no MIDI device accepts (bad status or data byte)
  NoSoundFont = 4,      // no General MIDI SoundFont was found
  SoundFontFailed = 5,  // the SoundFont was found but could not be loaded
  SynthFailed = 6,      // the synthesiser could not be created
  NoAudioOutput = 7,    // no audio driver could be opened
  SynthRefused = 8,     // the synthesiser refused a message (e.g. a key with no sample)
};

constexpr MidiCode Code(MidiError error) {
  return static_cast<MidiCode>(error);
}

// A short English description of a code, for diagnostics.
std::string_view MidiCodeText(MidiCode code);

class MidiOutput {
 public:
  MidiOutput() = default;
  MidiOutput(const MidiOutput&) = delete;
  MidiOutput& operator=(const MidiOutput&) = delete;
  virtual ~MidiOutput() = default;

  // Opens the default output of this kind.
  virtual MidiCode Open() = 0;
  // One short message: status in the lowest byte, data 1 in the next, data 2 in the third.
  virtual MidiCode Send(std::uint32_t message) = 0;
  // Silences every note on every channel.
  virtual MidiCode Reset() = 0;
  virtual MidiCode Close() = 0;

  // A new chord begins: what was sent for the chord before it and is not yet sound may be
  // dropped, since the new chord replaces it. An output that plays each message as it comes
  // has nothing to drop.
  virtual void NewChord() {}

  // Whom to tell when an open output stops playing by itself (its sound server went away): it
  // then takes messages and plays nothing until it is closed and opened again. Called at most
  // once per open, on any thread, and must return at once. Set before Open; outputs that
  // cannot be lost never call it.
  virtual void SetLostHandler(std::function<void()> /*handler*/) {}

  // What the output has to say about its health (why an open failed, the synthesiser's
  // own log), for the program to show on request. Thread-safe.
  [[nodiscard]] virtual std::vector<std::string> Diagnostics() const { return {}; }
};

}  // namespace velmora
