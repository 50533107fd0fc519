// The default MIDI output: FluidSynth embedded in the program, playing a General MIDI
// SoundFont through a PulseAudio stream of the program's own, or through FluidSynth's ALSA
// driver where no sound server answers.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FluidLogRoute.h"
#include "FluidSynthEngine.h"
#include "RefusedSoundFonts.h"
#include "SynthInbox.h"
#include "sound/DiagnosticsLog.h"
#include "sound/MidiOutput.h"
#include "sound/pulse/PulsePlayback.h"

namespace velmora {

// A local server finishes libpulse's handshake in a few milliseconds, a busy one in some
// hundreds; one that has not answered by then is taken for hung.
inline constexpr std::chrono::milliseconds kPulseAnswerDeadline{1500};
// After a server that did not answer, every open fails at once for this long instead of each
// waiting out the deadline.
inline constexpr std::chrono::milliseconds kSilentServerRetryDelay{10'000};
// The audio driver name that means the program's own PulseAudio stream.
inline constexpr const char* kOwnPulseStream = "pulseaudio";

// The two guitar voices the program plays: kept ready with the SoundFont.
inline SynthSettings GuitarSynthSettings() {
  SynthSettings settings;
  settings.readyPrograms = {24, 25};
  return settings;
}

struct FluidSynthOutputOptions {
  // Where to look for the SoundFont, in order; empty means DefaultSoundFontCandidates().
  std::vector<std::filesystem::path> soundFontCandidates;
  // Tried in order. "pulseaudio" is the program's own stream on the PulseAudio server
  // (PipeWire's pulse server answers it too); any other name is one of FluidSynth's audio
  // drivers ("alsa"; tests use "file"). Before the first that may reach the PulseAudio server
  // (ALSA's default device may lead to it), the server is asked whether it answers: if it does
  // not, none of them is tried.
  std::vector<std::string> audioDrivers{kOwnPulseStream, "alsa"};
  std::chrono::milliseconds pulseAnswerDeadline = kPulseAnswerDeadline;
  std::chrono::milliseconds silentServerRetryDelay = kSilentServerRetryDelay;
  // The program's own stream renders blocks of this many frames (64 is 1.45 ms at 44.1 kHz)
  // and asks the server to keep this many of them buffered: see docs/PERFORMANCE.md for the
  // latency and the dropouts each gave.
  int blockFrames = 64;
  int targetBlocks = 4;
  int realtimePriority = 20;
  // FluidSynth's own drivers: the ALSA fallback runs with no sound server, often through dmix,
  // where short rings underrun first; its ring is periods x period size, 46 ms here.
  int periodSize = 512;
  int periodCount = 4;
  SynthSettings synth = GuitarSynthSettings();
  // Unset: on for .sf2, off for .sf3 (see UseDynamicSampleLoading).
  std::optional<bool> dynamicSampleLoading;
};

class FluidSynthOutput : public MidiOutput, private AudioSource {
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
  // While the audio plays, messages wait in an inbox for the audio thread to hand them to the
  // synthesiser before its next block (a millisecond or two).
  MidiCode Send(std::uint32_t message) override;
  MidiCode Reset() override;
  MidiCode Close() override;
  void NewChord() override;
  void SetLostHandler(std::function<void()> handler) override { lost_ = std::move(handler); }
  std::vector<std::string> Diagnostics() const override { return diagnostics_.Lines(); }

  // While open: what plays (the program's own stream or a FluidSynth driver) and the SoundFont.
  std::string AudioDriver() const { return audioDriver_; }
  std::filesystem::path SoundFont() const { return soundFont_; }
  // The own stream's dropouts so far, and the buffer the server granted it in frames (0 for
  // FluidSynth's drivers).
  int Underruns() const { return pulse_ ? pulse_->Underruns() : 0; }
  std::size_t BufferedFrames() const { return pulse_ ? pulse_->TargetFrames() : 0; }
  // The own stream, while it plays (for measuring).
  const PulsePlayback* Stream() const { return pulse_.get(); }

 private:
  struct DriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const;
  };
  using DriverPtr = std::unique_ptr<fluid_audio_driver_t, DriverDeleter>;

  // Tries the drivers of the options in order; says in the diagnostics why each one failed.
  // Returns the name of the one that plays, or nothing; `silentServer` is set when the sound
  // server took the connection and did not answer.
  std::optional<std::string> OpenAudio(std::optional<std::string>& silentServer);
  bool OpenOwnStream(const std::string& server, std::optional<std::string>& silentServer,
                     std::optional<PulseServerProbe>& probe);
  bool OpenFluidSynthDriver(const std::string& name);

  // AudioSource, on the stream's thread.
  void Render(float* interleaved, std::size_t frames) override;
  // FluidSynth's driver callback, on its thread.
  static int RenderForDriver(void* self, int frames, int effectsCount, float* effects[],
                             int outputCount, float* outputs[]);

  FluidSynthOutputOptions options_;
  DiagnosticsLog diagnostics_;
  RefusedSoundFonts refused_;
  std::function<void()> lost_;
  // Set when an open found a server that did not answer: until then opens fail at once.
  std::optional<std::chrono::steady_clock::time_point> silentServerUntil_;
  std::string silentServerDiagnostic_;
  // Declared so that they go in the right order: the audio thread renders from the
  // synthesiser, and the synthesiser may log until it is deleted.
  std::unique_ptr<FluidLogRoute> logRoute_;
  std::unique_ptr<FluidSynthEngine> engine_;
  SynthInbox inbox_;
  // True while an audio thread of ours hands the inbox to the synthesiser; otherwise (a
  // FluidSynth driver that renders by itself) messages go to the synthesiser at once.
  bool viaInbox_ = false;
  std::unique_ptr<PulsePlayback> pulse_;
  DriverPtr driver_;
  std::string audioDriver_;
  std::filesystem::path soundFont_;
};

}  // namespace velmora
