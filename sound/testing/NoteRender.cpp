#include "NoteRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound/ShortMessage.h"
#include "sound/fluidsynth/SoundFontLocator.h"

namespace velmora {

namespace {

SynthSettings SettingsAt(double sampleRate) {
  SynthSettings settings;
  settings.sampleRate = sampleRate;
  return settings;
}

constexpr std::uint8_t kPitchBendStatus = 0xE0;
constexpr int kDrumChannel = 9;
constexpr std::size_t kBlock = 512;
}  // namespace

NoteRenderer::NoteRenderer(double sampleRate, bool effects)
    : sampleRate_(sampleRate), effects_(effects) {
  if (const auto found = FindSoundFont(DefaultSoundFontCandidates())) {
    soundFont_ = *found;
    loaded_ = FluidSynthEngine(SettingsAt(sampleRate)).LoadSoundFont(soundFont_, true) == 0;
  }
}

std::vector<float> NoteRenderer::Render(int program, std::span<const RenderedNote> notes,
                                        double seconds) {
  const auto total = static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_);
  std::vector<float> mono(total, 0.0F);
  if (!loaded_) {
    return mono;
  }
  // A synthesiser of its own for every render: one used before keeps traces of what it played
  // (a voice's tail, a level), and every render of the same notes must give the same samples.
  // Samples load as the notes need them, so this costs milliseconds, not the whole SoundFont.
  FluidSynthEngine engine(SettingsAt(sampleRate_));
  if (!engine.Valid() || engine.LoadSoundFont(soundFont_, true) != 0) {
    return mono;
  }
  if (!effects_) {
    fluid_synth_reverb_on(engine.Synth(), -1, 0);
    fluid_synth_chorus_on(engine.Synth(), -1, 0);
  }
  std::vector<float> left(kBlock);
  std::vector<float> right(kBlock);

  struct Pending {
    std::size_t frame;
    int channel;
    const RenderedNote* note;
  };
  std::vector<Pending> pending;
  int channel = 0;
  for (const RenderedNote& note : notes) {
    if (channel == kDrumChannel) {
      ++channel;
    }
    if (channel > 15) {
      break;
    }
    const auto ch = static_cast<std::uint8_t>(channel);
    engine.Apply(
        PackShortMessage(kProgramChangeStatus | ch, static_cast<std::uint8_t>(program), 0));
    // 8192 is no bend; the full range of 8192 steps is two semitones.
    const int bend =
        std::clamp(8192 + static_cast<int>(std::lround(note.cents / 200.0 * 8192)), 0, 16383);
    engine.Apply(PackShortMessage(kPitchBendStatus | ch, static_cast<std::uint8_t>(bend & 0x7F),
                                  static_cast<std::uint8_t>(bend >> 7)));
    pending.push_back(
        {static_cast<std::size_t>(std::max(0.0, note.start) * sampleRate_), channel, &note});
    ++channel;
  }
  std::sort(pending.begin(), pending.end(),
            [](const Pending& a, const Pending& b) { return a.frame < b.frame; });

  std::size_t done = 0;
  std::size_t next = 0;
  while (done < total) {
    while (next < pending.size() && pending[next].frame <= done) {
      const auto ch = static_cast<std::uint8_t>(pending[next].channel);
      engine.Apply(PackShortMessage(kNoteOnStatus | ch,
                                    static_cast<std::uint8_t>(pending[next].note->key),
                                    static_cast<std::uint8_t>(pending[next].note->velocity)));
      ++next;
    }
    // Up to the next note-on, so that each starts on its own frame.
    std::size_t count = std::min(kBlock, total - done);
    if (next < pending.size()) {
      count = std::min(count, std::max<std::size_t>(pending[next].frame - done, 1));
    }
    engine.Render(std::span(left).first(count), std::span(right).first(count));
    for (std::size_t i = 0; i < count; ++i) {
      mono[done + i] = 0.5F * (left[i] + right[i]);
    }
    done += count;
  }
  return mono;
}

}  // namespace velmora
