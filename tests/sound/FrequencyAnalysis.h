// Which pitches a stretch of rendered or recorded sound contains, asked of the chord check's own
// spectrum.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "listen/FrequencyLevels.h"
#include "listen/NotePitch.h"

namespace velmora::testing {

// 2^16 points: at 44.1 kHz a bin of 0.67 Hz, a sixth of the semitone at the guitar's low E,
// and room for a second of sound.
inline constexpr std::size_t kSpectrumSize = std::size_t{1} << 16U;

// The spectrum of `samples` (Hann-windowed, zero-padded to kSpectrumSize).
inline std::unique_ptr<listen::FrequencyLevels> SpectrumOf(std::span<const float> samples,
                                                           int sampleRate) {
  auto levels = std::make_unique<listen::FrequencyLevels>(kSpectrumSize);
  levels->Compute(samples, sampleRate);
  return levels;
}

inline double NoteFrequency(int midiKey) {
  return listen::KeyFrequency(midiKey);
}

}  // namespace velmora::testing
