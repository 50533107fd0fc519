// The default MIDI output: FluidSynth embedded in the program, playing a General MIDI
// SoundFont through the desktop's audio server.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FluidLogRoute.h"
#include "FluidSynthEngine.h"
#include "RefusedSoundFonts.h"
#include "sound/DiagnosticsLog.h"
#include "sound/MidiOutput.h"

namespace velmora {

// A local server finishes libpulse's handshake in a few milliseconds, a busy one in some
// hundreds; one that has not answered by then is taken for hung.
inline constexpr std::chrono::milliseconds kPulseAnswerDeadline{1500};
// Start-up opens the output once per string row and every chord opens it again; after a
// server that did not answer, those attempts fail at once for this long instead of each
// waiting out the deadline.
inline constexpr std::chrono::milliseconds kSilentServerRetryDelay{10'000};

struct FluidSynthOutputOptions {
  // Where to look for the SoundFont, in order; empty means DefaultSoundFontCandidates().
  std::vector<std::filesystem::path> soundFontCandidates;
  // Tried in order. FluidSynth 2.3 has no PipeWire driver; PipeWire serves the pulseaudio one.
  // Before the first of pulseaudio and alsa, the PulseAudio server is asked whether it answers
  // (ALSA's default device may lead to it): if it does not, neither is tried.
  std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
  std::chrono::milliseconds pulseAnswerDeadline = kPulseAnswerDeadline;
  std::chrono::milliseconds silentServerRetryDelay = kSilentServerRetryDelay;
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

  // Fails with NoSoundFont, SynthFailed, SoundFontFailed or NoAudioOutput; the diagnostics
  // then say what was tried. The SoundFont is loaded before any audio is opened, and a file
  // refused once is passed over unread until it changes. A sound server that takes the
  // connection and does not answer costs the answer deadline once, and for the retry delay
  // after that every open fails at once with the same diagnostic. May take a while (the
  // SoundFont, the server): the program opens on a thread of its own.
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

  using DriverPtr = std::unique_ptr<fluid_audio_driver_t, DriverDeleter>;
  struct OpenedDriver {
    DriverPtr driver;  // null when none opened
    std::string name;
    // Said when the sound server took the connection and did not answer.
    std::optional<std::string> silentServer;
  };
  // Tries the drivers of the options in order; says in the diagnostics why each one failed.
  OpenedDriver OpenAudioDriver(FluidSynthEngine& engine);

  FluidSynthOutputOptions options_;
  DiagnosticsLog diagnostics_;
  RefusedSoundFonts refused_;
  // Set when an open found a server that did not answer: until then opens fail at once.
  std::optional<std::chrono::steady_clock::time_point> silentServerUntil_;
  std::string silentServerDiagnostic_;
  // Declared so that they go in the right order: the driver's thread renders from the
  // synthesiser, and the synthesiser may log until it is deleted.
  std::unique_ptr<FluidLogRoute> logRoute_;
  std::unique_ptr<FluidSynthEngine> engine_;
  DriverPtr driver_;
  std::string audioDriver_;
  std::filesystem::path soundFont_;
};

}  // namespace velmora
