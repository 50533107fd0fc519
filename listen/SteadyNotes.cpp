/*
 * Runs a whole recording through a tuner and gathers consecutive valid readings with the same note
 * number into a segment. A change of note, an invalid reading or the end of the recording closes
 * the segment, which is dropped if too short and otherwise reduced to one SteadyNote.
 */
#include "SteadyNotes.h"

#include <algorithm>

#include "NotePitch.h"
#include "Tuner.h"

namespace velmora::listen {

namespace {

constexpr double kShortestNoteSeconds = 0.12;
constexpr double kSettleSeconds = 1.0;

struct Segment {
  unsigned note = 0;
  std::vector<PitchReading> readings;
};

SteadyNote Summarise(const Segment& segment, unsigned sampleRate, const ListenOptions& options) {
  const auto& r = segment.readings;
  const double rate = sampleRate;
  const double first = static_cast<double>(r.front().sample) / rate;
  const double span = static_cast<double>(r.back().sample - r.front().sample) / rate;
  // A note of 0.6 s skips 0.2 s, one of 4 s skips 1 s. As at most a third is skipped, the last
  // reading remains and `steady` is not empty.
  const double settle = std::min(kSettleSeconds, span / 3);
  std::vector<double> steady;
  for (const auto& reading : r) {
    if (static_cast<double>(reading.sample) / rate >= first + settle) {
      steady.push_back(reading.hz);
    }
  }
  // For an even count this is the upper of the two middle values.
  const auto middle = steady.begin() + static_cast<std::ptrdiff_t>(steady.size() / 2);
  std::nth_element(steady.begin(), middle, steady.end());
  const double hz = *middle;
  const NearestKey nearest = NearestKeyOf(hz, options.a4);
  return {first, hz, nearest.key, nearest.cents,
          NearestString(hz, options.stringCount, options.a4)};
}

}  // namespace

std::vector<SteadyNote> FindSteadyNotes(std::span<const float> samples, unsigned sampleRate,
                                        const ListenOptions& options) {
  std::vector<SteadyNote> notes;
  Tuner tuner(sampleRate);
  if (!tuner.Valid()) {
    return notes;
  }
  Segment segment;
  const auto close = [&] {
    if (!segment.readings.empty()) {
      // Measured from first to last reading, so a single reading has length 0 and is dropped.
      const auto length = segment.readings.back().sample - segment.readings.front().sample;
      if (static_cast<double>(length) >= kShortestNoteSeconds * sampleRate) {
        notes.push_back(Summarise(segment, sampleRate, options));
      }
    }
    segment.readings.clear();
  };
  tuner.Feed(samples, [&](const PitchReading& reading) {
    if (!reading.valid || reading.note != segment.note) {
      close();
    }
    if (reading.valid) {
      segment.note = reading.note;
      segment.readings.push_back(reading);
    }
  });
  // No later reading closes the last note, so it would be lost without this.
  close();
  return notes;
}

}  // namespace velmora::listen
