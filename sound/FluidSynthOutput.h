// The default MIDI output: FluidSynth embedded in the program, playing a General MIDI
// SoundFont through the desktop's audio server.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DiagnosticsLog.h"
#include "FluidLogRoute.h"
#include "FluidSynthEngine.h"
#include "MidiOutput.h"

namespace velmora {

struct FluidSynthOutputOptions {
  // Where to look for the SoundFont, in order; empty means DefaultSoundFontCandidates().
  std::vector<std::filesystem::path> soundFontCandidates;
  // Tried in order. FluidSynth 2.3 has no PipeWire driver; PipeWire serves the pulseaudio one.
  std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
  // The pulseaudio driver asks the server for a target buffer of one period and writes one
  // period at a time: 512 frames is 11.6 ms at 44.1 kHz. At FluidSynth's default of 64 frames
  // it drops out; 512 was the shortest period measured clean, so it is the one used.
  int periodSize = 512;
  // Read by the alsa driver only (its ring buffer is periods x period size, 46 ms here): the
  // fallback runs with no sound server, often through dmix, where short rings underrun first.
  int periodCount = 4;
  SynthSettings synth;
  // Unset: on for .sf2, off for .sf3 (see UseDynamicSampleLoading).
  std::optional<bool> dynamicSampleLoading;
};

class FluidSynthOutput : public MidiOutput {
 public:
  explicit FluidSynthOutput(FluidSynthOutputOptions options = {});
  ~FluidSynthOutput() override;

  // Fails at once with NoSoundFont, SynthFailed, NoAudioOutput or SoundFontFailed; the
  // diagnostics then say what was tried. The audio driver is opened before the SoundFont is
  // loaded, so that a machine without sound fails in a few milliseconds each time it is asked.
  MidiCode Open() override;
  MidiCode Send(std::uint32_t message) override;
  MidiCode Reset() override;
  MidiCode Close() override;
  std::vector<std::string> Diagnostics() const override { return diagnostics_.Lines(); }

  // While open: the driver that plays and the SoundFont loaded.
  std::string AudioDriver() const { return audioDriver_; }
  std::filesystem::path SoundFont() const { return soundFont_; }

 private:
  struct DriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const;
  };

  FluidSynthOutputOptions options_;
  DiagnosticsLog diagnostics_;
  // Declared so that they go in the right order: the driver's thread renders from the
  // synthesiser, and the synthesiser may log until it is deleted.
  std::unique_ptr<FluidLogRoute> logRoute_;
  std::unique_ptr<FluidSynthEngine> engine_;
  std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver_;
  std::string audioDriver_;
  std::filesystem::path soundFont_;
};

}  // namespace velmora
