#include "FluidSynthOutput.h"

#include <string_view>

#include "PulseServerProbe.h"
#include "QuietAlsa.h"
#include "SoundFontLocator.h"

namespace velmora {

namespace {

constexpr std::string_view kPulseDriver = "pulseaudio";
constexpr std::string_view kAlsaDriver = "alsa";

template <typename Item>
std::string Join(const std::vector<Item>& items) {
  std::string joined;
  for (const auto& item : items) {
    joined += (joined.empty() ? "" : ", ") + std::string(item);
  }
  return joined;
}

// "1.5 s", "10 s".
std::string SecondsText(std::chrono::milliseconds duration) {
  const auto tenths = (duration.count() + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += std::to_string(tenths % 10);
  }
  return text + " s";
}

// The server the pulseaudio driver will ask for: empty for libpulse's own choice.
std::string PulseServerSetting(fluid_settings_t* settings) {
  char* value = nullptr;
  if (fluid_settings_dupstr(settings, "audio.pulseaudio.server", &value) != FLUID_OK ||
      value == nullptr) {
    return {};
  }
  std::string server(value);
  fluid_free(value);
  return server == "default" ? std::string{} : server;
}

std::string ServerName(const PulseServerProbe& probe) {
  return probe.server.empty() ? "The default PulseAudio server"
                              : "The PulseAudio server " + probe.server;
}

// Drivers that may end up at the PulseAudio server: its own, and ALSA, whose default device
// Debian's pulse plugin routes to the server whenever its socket is there.
bool MayReachPulseServer(std::string_view driver) {
  return driver == kPulseDriver || driver == kAlsaDriver;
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
  if (silentServerUntil_ && std::chrono::steady_clock::now() < *silentServerUntil_) {
    diagnostics_.Add(silentServerDiagnostic_);
    diagnostics_.Add("No audio output is tried until " +
                     SecondsText(options_.silentServerRetryDelay) +
                     " have passed since that server failed to answer.");
    return Code(MidiError::NoAudioOutput);
  }
  silentServerUntil_.reset();
  auto logRoute = std::make_unique<FluidLogRoute>(diagnostics_);

  const auto soundFonts = FindSoundFonts(options_.soundFontCandidates);
  if (soundFonts.empty()) {
    diagnostics_.Add("No General MIDI SoundFont found (looked for " +
                     Join(options_.soundFontCandidates) +
                     "); the package fluid-soundfont-gm provides one.");
    return Code(MidiError::NoSoundFont);
  }

  auto engine = std::make_unique<FluidSynthEngine>(options_.synth);
  if (!engine->Valid()) {
    diagnostics_.Add("The FluidSynth synthesiser could not be created.");
    return Code(MidiError::SynthFailed);
  }
  // The SoundFont first: a damaged one fails here without a word to the sound server, and
  // once refused it is not read again until the file changes.
  const auto loaded = LoadFirstSoundFont(*engine, soundFonts, options_.dynamicSampleLoading,
                                         diagnostics_, refused_);
  if (!loaded) {
    return Code(MidiError::SoundFontFailed);
  }

  OpenedDriver opened = OpenAudioDriver(*engine);
  if (!opened.driver) {
    diagnostics_.Add("No audio output could be opened (tried " + Join(options_.audioDrivers) +
                     ").");
    if (opened.silentServer) {
      silentServerUntil_ = std::chrono::steady_clock::now() + options_.silentServerRetryDelay;
      silentServerDiagnostic_ = *opened.silentServer;
    }
    return Code(MidiError::NoAudioOutput);
  }

  diagnostics_.Add("Playing " + loaded->file.string() + " through " + opened.name + ".");
  logRoute_ = std::move(logRoute);
  engine_ = std::move(engine);
  driver_ = std::move(opened.driver);
  audioDriver_ = opened.name;
  soundFont_ = loaded->file;
  return 0;
}

FluidSynthOutput::OpenedDriver FluidSynthOutput::OpenAudioDriver(FluidSynthEngine& engine) {
  fluid_settings_t* settings = engine.Settings();
  fluid_settings_setint(settings, "audio.period-size", options_.periodSize);
  fluid_settings_setint(settings, "audio.periods", options_.periodCount);
  QuietAlsaErrors();
  OpenedDriver opened;
  // Asked once, before the first driver that may reach the server.
  std::optional<PulseServerProbe> probe;
  for (const auto& name : options_.audioDrivers) {
    if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
      diagnostics_.Add("FluidSynth does not know the audio driver " + name + ".");
      continue;
    }
    if (MayReachPulseServer(name)) {
      if (!probe) {
        probe = ProbePulseServer(PulseServerSetting(settings), options_.pulseAnswerDeadline);
        if (probe->answer == PulseServerAnswer::Silent) {
          opened.silentServer = ServerName(*probe) +
                                " took the connection but did not answer within " +
                                SecondsText(options_.pulseAnswerDeadline) + ".";
          diagnostics_.Add(*opened.silentServer);
        } else if (probe->answer == PulseServerAnswer::Refused) {
          diagnostics_.Add(ServerName(*probe) + " could not be reached: " + probe->reason + ".");
        }
      }
      if (probe->answer == PulseServerAnswer::Silent) {
        // Nor ALSA's hardware devices instead of its default: the server that hangs holds the
        // card, so they would be busy, and which card the user hears is the server's to know.
        diagnostics_.Add("The " + name + " driver was not tried: it would wait for that server " +
                         "as long as libpulse does (30 s).");
        continue;
      }
      if (name == kPulseDriver && probe->answer == PulseServerAnswer::Refused) {
        continue;
      }
    }
    opened.driver.reset(new_fluid_audio_driver(settings, engine.Synth()));
    if (opened.driver) {
      opened.name = name;
      break;
    }
  }
  return opened;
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
  driver_.reset();
  engine_.reset();
  logRoute_.reset();
  audioDriver_.clear();
  soundFont_.clear();
  return 0;
}

}  // namespace velmora
