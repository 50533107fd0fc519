#include "FluidSynthEngine.h"

#include "sound/ShortMessage.h"

namespace velmora {

void FluidSynthEngine::SettingsDeleter::operator()(fluid_settings_t* settings) const {
  delete_fluid_settings(settings);
}

void FluidSynthEngine::SynthDeleter::operator()(fluid_synth_t* synth) const {
  delete_fluid_synth(synth);
}

FluidSynthEngine::FluidSynthEngine(const SynthSettings& settings)
    : settings_(new_fluid_settings()) {
  if (!settings_) {
    return;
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
  if (fluid_synth_sfload(synth_.get(), path.c_str(), 1) == FLUID_FAILED) {
    return Code(MidiError::SoundFontFailed);
  }
  return 0;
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
  const std::uint8_t status = StatusOf(message);
  const int data1 = Data1Of(message);
  const int data2 = Data2Of(message);
  // Running status is not used by short messages, and a data byte never has its top bit set.
  if (status < 0x80 || status >= 0xF0 || data1 > 127 || data2 > 127 || (message >> 24U) != 0) {
    return Code(MidiError::InvalidMessage);
  }
  const int channel = status & 0x0F;
  fluid_synth_t* synth = synth_.get();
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

void FluidSynthEngine::Render(std::span<float> left, std::span<float> right) {
  if (!synth_ || left.size() != right.size() || left.empty()) {
    return;
  }
  fluid_synth_write_float(synth_.get(), static_cast<int>(left.size()), left.data(), 0, 1,
                          right.data(), 0, 1);
}

}  // namespace velmora
