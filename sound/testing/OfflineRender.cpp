/*
 * Takes MIDI messages as an open device would, keeps the moment of each, and later turns them into
 * samples in memory. Two synthesisers share the work: one lives from Open to Close and supplies
 * the result codes, the other is built by each Render to replay the kept events. Render copies the
 * recording under the lock and works on the copy, so messages can still arrive while it runs.
 * Close drops only the live synthesiser and its log route; the recording lasts until the next
 * successful Open.
 */
#include "OfflineRender.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "sound/fluidsynth/SoundFontLocator.h"

namespace velmora {

namespace {

// Rendering in blocks bounds the scratch buffers; FluidSynth itself works in 64-frame steps,
// so a message takes effect within 1.5 ms of its moment.
constexpr std::int64_t kBlockFrames = 4096;

}  // namespace

OfflineRenderOutput::OfflineRenderOutput(OfflineRenderOptions options)
    : options_(std::move(options)) {
  // Settled once here, so every later Open searches the same list.
  if (options_.soundFontCandidates.empty()) {
    options_.soundFontCandidates = DefaultSoundFontCandidates();
  }
}

OfflineRenderOutput::~OfflineRenderOutput() {
  const std::scoped_lock lock(lock_);
  // The synthesiser goes before the log route, so that the route is still there while FluidSynth
  // shuts down.
  engine_.reset();
  logRoute_.reset();
}

MidiCode OfflineRenderOutput::Open() {
  const std::scoped_lock lock(lock_);
  if (engine_) {
    return Code(MidiError::AlreadyOpen);
  }
  diagnostics_.Clear();
  auto logRoute = std::make_unique<FluidLogRoute>(diagnostics_);
  const auto soundFonts = FindSoundFonts(options_.soundFontCandidates);
  if (soundFonts.empty()) {
    diagnostics_.Add(
        "No General MIDI SoundFont found; the package fluid-soundfont-gm provides one.");
    return Code(MidiError::NoSoundFont);
  }
  SynthSettings settings = options_.synth;
  auto engine = std::make_unique<FluidSynthEngine>(settings);
  if (!engine->Valid()) {
    return Code(MidiError::SynthFailed);
  }
  const auto loaded = LoadFirstSoundFont(*engine, soundFonts, options_.dynamicSampleLoading,
                                         diagnostics_, refused_);
  if (!loaded) {
    return Code(MidiError::SoundFontFailed);
  }
  // A render builds its own synthesiser, which must load the file the same way.
  settings.dynamicSampleLoading = loaded->dynamicSampleLoading;
  // The recording is replaced only from here on, so an Open that failed above leaves the earlier
  // one for Render.
  logRoute_ = std::move(logRoute);
  engine_ = std::move(engine);
  openedSettings_ = settings;
  soundFont_ = loaded->file;
  openTime_ = std::chrono::steady_clock::now();
  answeredFrames_ = 0;
  events_.clear();
  return 0;
}

void OfflineRenderOutput::CatchUp(std::chrono::steady_clock::time_point now) {
  const double rate = openedSettings_.sampleRate;
  const auto due =
      static_cast<std::int64_t>(std::chrono::duration<double>(now - openTime_).count() * rate);
  // A voice the program plays has died away within ten seconds: a longer silence need not be
  // lived through frame by frame.
  const auto longest = static_cast<std::int64_t>(10 * rate);
  // At 44100 Hz, a first message 60 s after the open has 2646000 frames due; the count jumps to
  // 2205000 and only the last 441000 are rendered.
  answeredFrames_ = std::max(answeredFrames_, due - longest);
  // One buffer holds both channels, left in the first half and right in the second. Its samples
  // are overwritten block by block and not read: rendering serves only to let the voices age.
  scratch_.resize(static_cast<std::size_t>(kBlockFrames) * 2);
  const std::span<float> left(scratch_.data(), static_cast<std::size_t>(kBlockFrames));
  const std::span<float> right(scratch_.data() + kBlockFrames,
                               static_cast<std::size_t>(kBlockFrames));
  while (answeredFrames_ < due) {
    const std::int64_t count = std::min(kBlockFrames, due - answeredFrames_);
    const auto size = static_cast<std::size_t>(count);
    engine_->Render(left.first(size), right.first(size));
    answeredFrames_ += count;
  }
}

MidiCode OfflineRenderOutput::Send(std::uint32_t message) {
  const std::scoped_lock lock(lock_);
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  // The same moment is used for catching up and for the event, so the live synthesiser and the
  // replay place the message alike.
  const auto now = std::chrono::steady_clock::now();
  CatchUp(now);
  const MidiCode code = engine_->Apply(message);
  // A refused message is not kept, so the replay does not contain it.
  if (code == 0) {
    events_.push_back({now, false, message});
  }
  return code;
}

MidiCode OfflineRenderOutput::Reset() {
  const std::scoped_lock lock(lock_);
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  // Unlike a message, a reset is kept whatever code SilenceAll returns. The frames gone by are
  // left for the next Send to catch up on.
  events_.push_back({std::chrono::steady_clock::now(), true, 0});
  return engine_->SilenceAll();
}

MidiCode OfflineRenderOutput::Close() {
  const std::scoped_lock lock(lock_);
  if (!engine_) {
    return Code(MidiError::NotOpen);
  }
  engine_.reset();
  logRoute_.reset();
  return 0;
}

std::filesystem::path OfflineRenderOutput::SoundFont() const {
  const std::scoped_lock lock(lock_);
  return soundFont_;
}

RenderedAudio OfflineRenderOutput::Render(std::chrono::milliseconds length) const {
  std::vector<TimedEvent> events;
  SynthSettings settings;
  std::filesystem::path soundFont;
  std::chrono::steady_clock::time_point openTime;
  {
    const std::scoped_lock lock(lock_);
    events = events_;
    settings = openedSettings_;
    soundFont = soundFont_;
    openTime = openTime_;
  }
  RenderedAudio audio;
  if (soundFont.empty()) {
    return audio;
  }
  // A route of its own only while the output is closed: an open output's route must stay.
  std::unique_ptr<FluidLogRoute> route;
  {
    const std::scoped_lock lock(lock_);
    if (!logRoute_) {
      route = std::make_unique<FluidLogRoute>(diagnostics_);
    }
  }
  FluidSynthEngine engine(settings);
  if (!engine.Valid() || engine.LoadSoundFont(soundFont) != 0) {
    return audio;
  }

  const double rate = settings.sampleRate;
  const auto totalFrames =
      static_cast<std::int64_t>(std::chrono::duration<double>(length).count() * rate);
  audio.sampleRate = static_cast<int>(rate);
  // A negative length gives empty buffers; the loops below then render nothing and keep no event.
  audio.left.assign(static_cast<std::size_t>(std::max<std::int64_t>(totalFrames, 0)), 0.0F);
  audio.right.assign(audio.left.size(), 0.0F);

  std::int64_t rendered = 0;
  // Moves forward only, up to but not including `frame`. Events that fall on the same frame are
  // therefore applied one after another with nothing rendered between them.
  const auto renderUpTo = [&](std::int64_t frame) {
    frame = std::min(frame, totalFrames);
    while (rendered < frame) {
      const std::int64_t count = std::min(kBlockFrames, frame - rendered);
      const auto offset = static_cast<std::size_t>(rendered);
      const auto size = static_cast<std::size_t>(count);
      engine.Render(std::span(audio.left).subspan(offset, size),
                    std::span(audio.right).subspan(offset, size));
      rendered += count;
    }
  };
  for (const auto& event : events) {
    const double seconds = std::chrono::duration<double>(event.time - openTime).count();
    const auto frame = std::max<std::int64_t>(0, std::llround(seconds * rate));
    // Events were stamped under the lock by a steady clock, so they are in time order and the
    // first one past the end finishes the loop. For one second at 44100 Hz the last usable frame
    // is 44099.
    if (frame >= totalFrames) {
      break;
    }
    // The audio before the event must be rendered first, or the message would already be heard in
    // it.
    renderUpTo(frame);
    if (event.reset) {
      engine.SilenceAll();
    } else {
      engine.Apply(event.message);
    }
    audio.events.push_back({frame, event.reset, event.message});
  }
  // The sound after the last event, or the whole length if there were none.
  renderUpTo(totalFrames);
  return audio;
}

}  // namespace velmora
