// The same synthesiser as the default output, writing audio into memory instead of a device,
// so that a test can hear what the program plays.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sound/DiagnosticsLog.h"
#include "sound/MidiOutput.h"
#include "sound/fluidsynth/FluidLogRoute.h"
#include "sound/fluidsynth/FluidSynthEngine.h"
#include "sound/fluidsynth/RefusedSoundFonts.h"

namespace velmora {

struct RenderedEvent {
  std::int64_t frame = 0;     // where in the audio the message took effect
  bool reset = false;         // a reset rather than a short message
  std::uint32_t message = 0;  // the packed short message
};

struct RenderedAudio {
  int sampleRate = 0;
  std::vector<float> left;
  std::vector<float> right;
  std::vector<RenderedEvent> events;
};

struct OfflineRenderOptions {
  // Where to look for the SoundFont, in order; empty means DefaultSoundFontCandidates().
  std::vector<std::filesystem::path> soundFontCandidates;
  SynthSettings synth;
  // Unset: on for .sf2, off for .sf3, as the default output decides.
  std::optional<bool> dynamicSampleLoading;
};

// Open loads the SoundFont as the default output does and fails the same way; every send and
// reset after it is kept with the moment it arrived. Render then replays them on a fresh
// synthesiser, each at its own moment, frame 0 being the open, so an arpeggio renders as one.
class OfflineRenderOutput : public MidiOutput {
 public:
  explicit OfflineRenderOutput(OfflineRenderOptions options = {});
  ~OfflineRenderOutput() override;

  MidiCode Open() override;
  MidiCode Send(std::uint32_t message) override;
  MidiCode Reset() override;
  MidiCode Close() override;
  std::vector<std::string> Diagnostics() const override { return diagnostics_.Lines(); }

  // The audio of everything received since the last open, `length` long from the open.
  // Works after Close too; empty (sample rate 0) when nothing was ever opened or the
  // SoundFont cannot be loaded any more.
  RenderedAudio Render(std::chrono::milliseconds length) const;

  std::filesystem::path SoundFont() const;

 private:
  struct TimedEvent {
    std::chrono::steady_clock::time_point time;
    bool reset = false;
    std::uint32_t message = 0;
  };

  // The answering synthesiser lives through the time that passes as a device's would: voices
  // that would have ended by now are let go, so that it does not refuse notes once as many
  // have piled up as it has voices. Called under the lock before each message.
  void CatchUp(std::chrono::steady_clock::time_point now);

  OfflineRenderOptions options_;
  mutable DiagnosticsLog diagnostics_;
  RefusedSoundFonts refused_;
  mutable std::mutex lock_;
  std::unique_ptr<FluidLogRoute> logRoute_;
  // Answers the sends as the device would; it never renders.
  std::unique_ptr<FluidSynthEngine> engine_;
  SynthSettings openedSettings_;
  std::filesystem::path soundFont_;
  std::chrono::steady_clock::time_point openTime_;
  std::int64_t answeredFrames_ = 0;
  std::vector<float> scratch_;
  std::vector<TimedEvent> events_;
};

}  // namespace velmora
