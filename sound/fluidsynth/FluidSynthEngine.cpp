#include "FluidSynthEngine.h"

#include <algorithm>

#include "sound/ShortMessage.h"

namespace velmora {

void FluidSynthEngine::SettingsDeleter::operator()(fluid_settings_t* settings) const {
  delete_fluid_settings(settings);
}

void FluidSynthEngine::SynthDeleter::operator()(fluid_synth_t* synth) const {
  delete_fluid_synth(synth);
}

namespace {

// MIDI messages reach sixteen channels; the ready programs are held on the next ones.
constexpr int kMidiChannels = 16;

}  // namespace

FluidSynthEngine::FluidSynthEngine(const SynthSettings& settings)
    : settings_(new_fluid_settings()), readyPrograms_(settings.readyPrograms) {
  if (!settings_) {
    return;
  }
  if (!readyPrograms_.empty()) {
    // FluidSynth counts its channels in groups of sixteen.
    fluid_settings_setint(settings_.get(), "synth.midi-channels", 2 * kMidiChannels);
    readyPrograms_.resize(std::min<std::size_t>(readyPrograms_.size(), kMidiChannels));
  }
  fluid_settings_setnum(settings_.get(), "synth.sample-rate", settings.sampleRate);
  fluid_settings_setnum(settings_.get(), "synth.gain", settings.gain);
  // Read when the SoundFont is loaded, by the loader the synthesiser creates with itself.
  fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading",
                        settings.dynamicSampleLoading ? 1 : 0);
  synth_.reset(new_fluid_synth(settings_.get()));
}

FluidSynthEngine::~FluidSynthEngine() = default;

MidiCode FluidSynthEngine::LoadSoundFont(const std::filesystem::path& path) {
  if (!synth_) {
    return Code(MidiError::SynthFailed);
  }
  // Without the reset of every channel's program that loading would do: see Apply.
  if (fluid_synth_sfload(synth_.get(), path.c_str(), 0) == FLUID_FAILED) {
    return Code(MidiError::SoundFontFailed);
  }
  program_.fill(0);
  selected_.fill(false);
  for (std::size_t i = 0; i < readyPrograms_.size(); ++i) {
    fluid_synth_program_change(synth_.get(), kMidiChannels + static_cast<int>(i),
                               readyPrograms_[i]);
  }
  return 0;
}

bool FluidSynthEngine::IsChannelMessage(std::uint32_t message) {
  const std::uint8_t status = StatusOf(message);
  // Running status is not used by short messages, and a data byte never has its top bit set.
  return status >= 0x80 && status < 0xF0 && Data1Of(message) <= 127 && Data2Of(message) <= 127 &&
         (message >> 24U) == 0;
}

MidiCode FluidSynthEngine::LoadSoundFont(const std::filesystem::path& path,
                                         bool dynamicSampleLoading) {
  if (!synth_) {
    return Code(MidiError::SynthFailed);
  }
  fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading",
                        dynamicSampleLoading ? 1 : 0);
  return LoadSoundFont(path);
}

MidiCode FluidSynthEngine::Apply(std::uint32_t message) {
  if (!synth_) {
    return Code(MidiError::SynthFailed);
  }
  if (!IsChannelMessage(message)) {
    return Code(MidiError::InvalidMessage);
  }
  const std::uint8_t status = StatusOf(message);
  const int data1 = Data1Of(message);
  const int data2 = Data2Of(message);
  const int channel = status & 0x0F;
  const auto index = static_cast<std::size_t>(channel);
  fluid_synth_t* synth = synth_.get();
  if ((status & 0xF0) == kProgramChangeStatus && !selected_.at(index)) {
    program_.at(index) = static_cast<std::uint8_t>(data1);
    return 0;
  }
  if ((status & 0xF0) == kNoteOnStatus && data2 != 0 && !selected_.at(index)) {
    selected_.at(index) = true;
    if (fluid_synth_program_change(synth, channel, program_.at(index)) == FLUID_FAILED) {
      return Code(MidiError::SynthRefused);
    }
  }
  int result = FLUID_OK;
  switch (status & 0xF0) {
    case 0x80:
      result = fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      // Velocity 0 is the usual shorthand for a note-off.
      result = data2 == 0 ? fluid_synth_noteoff(synth, channel, data1)
                          : fluid_synth_noteon(synth, channel, data1, data2);
      break;
    case 0xA0:
      result = fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      result = fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      result = fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      result = fluid_synth_channel_pressure(synth, channel, data1);
      break;
    default:  // 0xE0, pitch bend: data 1 holds the low seven bits
      result = fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
      break;
  }
  return result == FLUID_FAILED ? Code(MidiError::SynthRefused) : 0;
}

MidiCode FluidSynthEngine::SilenceAll() {
  if (!synth_) {
    return Code(MidiError::SynthFailed);
  }
  // Cut, not released: the steel voice's release lasts seconds (1.5 dB per 100 ms), and a
  // reset must stop what sounds at once.
  return fluid_synth_all_sounds_off(synth_.get(), -1) == FLUID_FAILED
             ? Code(MidiError::SynthRefused)
             : 0;
}

int FluidSynthEngine::ActiveVoices() const {
  return synth_ ? fluid_synth_get_active_voice_count(synth_.get()) : 0;
}

void FluidSynthEngine::Render(std::span<float> left, std::span<float> right) {
  if (!synth_ || left.size() != right.size() || left.empty()) {
    return;
  }
  fluid_synth_write_float(synth_.get(), static_cast<int>(left.size()), left.data(), 0, 1,
                          right.data(), 0, 1);
}

void FluidSynthEngine::RenderInterleaved(float* interleaved, std::size_t frames) {
  if (!synth_ || frames == 0) {
    return;
  }
  fluid_synth_write_float(synth_.get(), static_cast<int>(frames), interleaved, 0, 2, interleaved, 1,
                          2);
}

void FluidSynthEngine::Process(int frames, int effectsCount, float** effects, int outputCount,
                               float** outputs) {
  if (!synth_) {
    return;
  }
  fluid_synth_process(synth_.get(), frames, effectsCount, effects, outputCount, outputs);
}

}  // namespace velmora
