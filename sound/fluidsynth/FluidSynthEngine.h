// FluidSynth's settings and synthesiser as one owned object, and the translation of a packed
// short message into the synthesiser's calls. Shared by the audio output and the offline render.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <fluidsynth.h>

#include "sound/MidiOutput.h"

namespace velmora {

struct SynthSettings {
  // FluidSynth's own default; the low-latency period sizes of the audio output are counted at it.
  double sampleRate = 44100.0;
  // FluidSynth's default of 0.2 is quiet beside other desktop sound. At 0.5 До major at
  // velocity 100 peaks near 0.4 of full scale, and two seven-string chords struck 60 ms
  // apart near 0.6, so the loudest the program plays stays clear of clipping.
  double gain = 0.5;
  bool dynamicSampleLoading = true;
  // Programs whose samples are read with the SoundFont and kept, so that choosing one later
  // reads nothing from the disk (on the audio thread a read would be heard as a dropout). They
  // are held on channels past the sixteen that MIDI messages reach, so nothing plays them there.
  std::vector<std::uint8_t> readyPrograms;
};

class FluidSynthEngine {
 public:
  // Creates the settings and the synthesiser; the SoundFont comes with LoadSoundFont.
  explicit FluidSynthEngine(const SynthSettings& settings);
  FluidSynthEngine(const FluidSynthEngine&) = delete;
  FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;
  ~FluidSynthEngine();

  [[nodiscard]] bool Valid() const { return synth_ != nullptr; }
  [[nodiscard]] fluid_settings_t* Settings() const { return settings_.get(); }
  [[nodiscard]] fluid_synth_t* Synth() const { return synth_.get(); }

  // With samples loaded on demand or not as the settings of the constructor say, or as given.
  // No channel has an instrument yet: each gets its program with its first note (see Apply).
  MidiCode LoadSoundFont(const std::filesystem::path& path);
  MidiCode LoadSoundFont(const std::filesystem::path& path, bool dynamicSampleLoading);
  // A packed word that is a channel message this engine plays.
  [[nodiscard]] static bool IsChannelMessage(std::uint32_t message);
  // Note on and off, key and channel pressure, control and program change, pitch bend.
  // A program change on a channel that has not played yet is kept and takes effect with the
  // channel's first note: the program 0 that opening the output gives all sixteen channels
  // would otherwise read the piano's and the drum kit's samples (18 MB) that are never played.
  MidiCode Apply(std::uint32_t message);
  // Silences every voice on every channel at once, as a MIDI device's reset does.
  MidiCode SilenceAll();
  // The voices sounding now, the kept-ready programs' silent ones aside.
  [[nodiscard]] int ActiveVoices() const;
  // Renders the next frames into the two channels (both spans of the same length).
  void Render(std::span<float> left, std::span<float> right);
  // Renders the next `frames` frames as interleaved stereo, left first.
  void RenderInterleaved(float* interleaved, std::size_t frames);
  // Mixes the next `frames` frames into the buffers a FluidSynth audio driver hands over.
  void Process(int frames, int effectsCount, float** effects, int outputCount, float** outputs);

 private:
  struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const;
  };
  struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const;
  };
  // The synthesiser keeps a pointer to its settings, so it is declared after them and goes first.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings_;
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth_;
  std::vector<std::uint8_t> readyPrograms_;
  // For each MIDI channel, the program it was last given, and whether it has one in the
  // synthesiser yet (it gets it with its first note).
  std::array<std::uint8_t, 16> program_{};
  std::array<bool, 16> selected_{};
};

}  // namespace velmora
