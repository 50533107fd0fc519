/*
 * Opens, feeds and closes an embedded FluidSynth synthesiser together with its audio driver. Open
 * builds the log route, engine and driver in local variables and moves them into the members only
 * once the SoundFont has loaded, so a set `engine_` is what marks the output as open. Send, Reset
 * and Close test it first and answer NotOpen without it. Close leaves the diagnostics of the last
 * attempt readable.
 */
#include "FluidSynthOutput.h"

#include "QuietAlsa.h"
#include "SoundFontLocator.h"

namespace velmora {

namespace {

template <typename Item>
std::string Join(const std::vector<Item>& items) {
  std::string joined;
  for (const auto& item : items) {
    joined += (joined.empty() ? "" : ", ") + std::string(item);
  }
  return joined;
}

}  // namespace

void FluidSynthOutput::DriverDeleter::operator()(fluid_audio_driver_t* driver) const {
  delete_fluid_audio_driver(driver);
}

FluidSynthOutput::FluidSynthOutput(FluidSynthOutputOptions options) : options_(std::move(options)) {
  if (options_.soundFontCandidates.empty()) {
    options_.soundFontCandidates = DefaultSoundFontCandidates();
  }
}

FluidSynthOutput::~FluidSynthOutput() {
  Close();
}

MidiCode FluidSynthOutput::Open() {
  if (engine_) {
    return Code(MidiError::AlreadyOpen);
  }
  // Each attempt tells its own story; the program may retry on every chord.
  diagnostics_.Clear();
  // Made before the engine, so that on an early return the locals go in reverse order: driver,
  // engine, then the log route.
  auto logRoute = std::make_unique<FluidLogRoute>(diagnostics_);

  const auto soundFont = FindSoundFont(options_.soundFontCandidates);
  if (!soundFont) {
    diagnostics_.Add("No General MIDI SoundFont found (looked for " +
                     Join(options_.soundFontCandidates) +
                     "); the package fluid-soundfont-gm provides one.");
    return Code(MidiError::NoSoundFont);
  }

  SynthSettings synthSettings = options_.synth;
  // An explicit option wins; otherwise the choice depends on the font that was found.
  synthSettings.dynamicSampleLoading =
      options_.dynamicSampleLoading.value_or(UseDynamicSampleLoading(*soundFont));
  auto engine = std::make_unique<FluidSynthEngine>(synthSettings);
  if (!engine->Valid()) {
    diagnostics_.Add("The FluidSynth synthesiser could not be created.");
    return Code(MidiError::SynthFailed);
  }

  fluid_settings_t* settings = engine->Settings();
  fluid_settings_setint(settings, "audio.period-size", options_.periodSize);
  fluid_settings_setint(settings, "audio.periods", options_.periodCount);
  QuietAlsaErrors();
  std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
  std::string driverName;
  for (const auto& name : options_.audioDrivers) {
    // A name refused here, like a driver that cannot be created below, only moves the loop on to
    // the next candidate; the first that opens is kept.
    if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
      diagnostics_.Add("FluidSynth does not know the audio driver " + name + ".");
      continue;
    }
    driver.reset(new_fluid_audio_driver(settings, engine->Synth()));
    if (driver) {
      driverName = name;
      break;
    }
  }
  if (!driver) {
    diagnostics_.Add("No audio output could be opened (tried " + Join(options_.audioDrivers) +
                     ").");
    return Code(MidiError::NoAudioOutput);
  }

  // The engine's own code is passed on unchanged. The driver is already running by now, and
  // leaving the function deletes it before the engine.
  if (const MidiCode code = engine->LoadSoundFont(*soundFont); code != 0) {
    diagnostics_.Add("The SoundFont " + soundFont->string() + " could not be loaded.");
    return code;
  }

  diagnostics_.Add("Playing " + soundFont->string() + " through " + driverName + ".");
  logRoute_ = std::move(logRoute);
  engine_ = std::move(engine);
  driver_ = std::move(driver);
  audioDriver_ = driverName;
  soundFont_ = *soundFont;
  return 0;
}

MidiCode FluidSynthOutput::Send(std::uint32_t message) {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  return engine_->Apply(message);
}

MidiCode FluidSynthOutput::Reset() {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  return engine_->SilenceAll();
}

MidiCode FluidSynthOutput::Close() {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  // The order matters: deleting the engine first would leave the driver's thread rendering from a
  // freed synthesiser.
  driver_.reset();
  engine_.reset();
  logRoute_.reset();
  audioDriver_.clear();
  soundFont_.clear();
  return 0;
}

}  // namespace velmora
