#include "FluidSynthOutput.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "QuietAlsa.h"
#include "SoundFontLocator.h"
#include "sound/pulse/PulseServerProbe.h"

namespace velmora {

namespace {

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

// The server FluidSynth's settings name for PulseAudio: empty for libpulse's own choice.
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

// Drivers that may end up at the PulseAudio server: the program's own stream, and ALSA, whose
// default device Debian's pulse plugin routes to the server whenever its socket is there.
bool MayReachPulseServer(std::string_view driver) {
  return driver == kOwnPulseStream || driver == kAlsaDriver;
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
  // Each attempt tells its own story; the program may retry on a later chord.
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

  // The audio thread renders from the engine as soon as it starts.
  engine_ = std::move(engine);
  inbox_.Clear();
  std::optional<std::string> silentServer;
  const auto playing = OpenAudio(silentServer);
  if (!playing) {
    engine_.reset();
    diagnostics_.Add("No audio output could be opened (tried " + Join(options_.audioDrivers) +
                     ").");
    if (silentServer) {
      silentServerUntil_ = std::chrono::steady_clock::now() + options_.silentServerRetryDelay;
      silentServerDiagnostic_ = *silentServer;
    }
    return Code(MidiError::NoAudioOutput);
  }
  diagnostics_.Add("Playing " + loaded->file.string() + " through " + *playing + ".");
  logRoute_ = std::move(logRoute);
  soundFont_ = loaded->file;
  return 0;
}

std::optional<std::string> FluidSynthOutput::OpenAudio(std::optional<std::string>& silentServer) {
  fluid_settings_t* settings = engine_->Settings();
  fluid_settings_setint(settings, "audio.period-size", options_.periodSize);
  fluid_settings_setint(settings, "audio.periods", options_.periodCount);
  QuietAlsaErrors();
  const std::string server = PulseServerSetting(settings);
  // The server's answer, asked once, before the first driver that may reach it.
  std::optional<PulseServerProbe> probe;
  for (const auto& name : options_.audioDrivers) {
    if (name == kOwnPulseStream) {
      if (OpenOwnStream(server, silentServer, probe)) {
        return audioDriver_;
      }
      continue;
    }
    if (MayReachPulseServer(name)) {
      if (!probe) {
        probe = ProbePulseServer(server, options_.pulseAnswerDeadline);
        if (probe->answer == PulseServerAnswer::Silent) {
          silentServer = ServerName(*probe) + " took the connection but did not answer within " +
                         SecondsText(options_.pulseAnswerDeadline) + ".";
          diagnostics_.Add(*silentServer);
        }
      }
      if (probe->answer == PulseServerAnswer::Silent) {
        // Nor ALSA's hardware devices instead of its default: the server that hangs holds the
        // card, so they would be busy, and which card the user hears is the server's to know.
        diagnostics_.Add("The " + name + " driver was not tried: it would wait for that server " +
                         "as long as libpulse does (30 s).");
        continue;
      }
    }
    if (OpenFluidSynthDriver(name)) {
      return audioDriver_;
    }
  }
  return std::nullopt;
}

bool FluidSynthOutput::OpenOwnStream(const std::string& server,
                                     std::optional<std::string>& silentServer,
                                     std::optional<PulseServerProbe>& probe) {
  if (probe && probe->answer == PulseServerAnswer::Silent) {
    return false;
  }
  PulsePlaybackOptions stream;
  stream.server = server;
  stream.sampleRate = static_cast<int>(options_.synth.sampleRate);
  stream.blockFrames = options_.blockFrames;
  stream.targetBlocks = options_.targetBlocks;
  stream.answerDeadline = options_.pulseAnswerDeadline;
  stream.realtimePriority = options_.realtimePriority;
  PulseServerProbe answer;
  // The messages wait for the stream's thread from the moment it may render.
  viaInbox_ = true;
  pulse_ = PulsePlayback::Open(
      stream, *this,
      [this] {
        if (lost_) {
          lost_();
        }
      },
      answer);
  probe = answer;
  if (pulse_) {
    audioDriver_ = kOwnPulseStream;
    diagnostics_.Add("The PulseAudio server " + pulse_->Server() +
                     " plays the stream in blocks of " + std::to_string(options_.blockFrames) +
                     " frames with " + std::to_string(pulse_->TargetFrames()) +
                     " frames buffered; its thread runs " + pulse_->Scheduling() + ".");
    return true;
  }
  viaInbox_ = false;
  if (answer.answer == PulseServerAnswer::Silent) {
    silentServer = ServerName(answer) + " took the connection but did not answer within " +
                   SecondsText(options_.pulseAnswerDeadline) + ".";
    diagnostics_.Add(*silentServer);
  } else {
    diagnostics_.Add(ServerName(answer) + " could not be reached: " + answer.reason + ".");
  }
  return false;
}

bool FluidSynthOutput::OpenFluidSynthDriver(const std::string& name) {
  fluid_settings_t* settings = engine_->Settings();
  if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
    diagnostics_.Add("FluidSynth does not know the audio driver " + name + ".");
    return false;
  }
  // With our own callback where the driver takes one, so that its thread hands the inbox to
  // the synthesiser as the stream's does; FluidSynth's file driver renders by itself.
  viaInbox_ = name != "file";
  if (viaInbox_) {
    driver_.reset(new_fluid_audio_driver2(settings, RenderForDriver, this));
  }
  if (!driver_) {
    viaInbox_ = false;
    driver_.reset(new_fluid_audio_driver(settings, engine_->Synth()));
  }
  if (!driver_) {
    return false;
  }
  audioDriver_ = name;
  return true;
}

void FluidSynthOutput::Render(float* interleaved, std::size_t frames) {
  inbox_.Deliver(*engine_);
  engine_->RenderInterleaved(interleaved, frames);
}

int FluidSynthOutput::RenderForDriver(void* self, int frames, int effectsCount, float* effects[],
                                      int outputCount, float* outputs[]) {
  auto* output = static_cast<FluidSynthOutput*>(self);
  // The synthesiser mixes into what it is given.
  for (int i = 0; i < outputCount; ++i) {
    std::memset(outputs[i], 0, static_cast<std::size_t>(frames) * sizeof(float));
  }
  for (int i = 0; i < effectsCount; ++i) {
    std::memset(effects[i], 0, static_cast<std::size_t>(frames) * sizeof(float));
  }
  output->inbox_.Deliver(*output->engine_);
  output->engine_->Process(frames, effectsCount, effects, outputCount, outputs);
  return FLUID_OK;
}

MidiCode FluidSynthOutput::Send(std::uint32_t message) {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  if (!viaInbox_) {
    return engine_->Apply(message);
  }
  if (!FluidSynthEngine::IsChannelMessage(message)) {
    return Code(MidiError::InvalidMessage);
  }
  return inbox_.Post(message) ? 0 : Code(MidiError::SynthRefused);
}

MidiCode FluidSynthOutput::Reset() {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  if (!viaInbox_) {
    return engine_->SilenceAll();
  }
  return inbox_.PostReset() ? 0 : Code(MidiError::SynthRefused);
}

void FluidSynthOutput::NewChord() {
  if (engine_ && viaInbox_) {
    inbox_.PostNewChord();
  }
}

MidiCode FluidSynthOutput::Close() {
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  // The audio threads first: they render from the engine.
  pulse_.reset();
  driver_.reset();
  viaInbox_ = false;
  engine_.reset();
  logRoute_.reset();
  audioDriver_.clear();
  soundFont_.clear();
  return 0;
}

}  // namespace velmora
