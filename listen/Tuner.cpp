#include "Tuner.h"

#include <algorithm>
#include <cmath>

namespace velmora::listen {

namespace {

// Moves `window` on by a hop: its oldest samples drop out and `hop` comes in at the end.
void ShiftIn(std::vector<float>& window, std::span<const float> hop) {
  const auto shift = static_cast<std::ptrdiff_t>(hop.size());
  std::copy(window.begin() + shift, window.end(), window.begin());
  std::copy(hop.begin(), hop.end(), window.end() - shift);
}

}  // namespace

Tuner::Tuner(unsigned sampleRate, AnalysisSizes sizes)
    : sampleRate_(sampleRate),
      pitch_(sampleRate, sizes, kTunerSilenceDb),
      hop_(sizes.hop),
      recent_(static_cast<std::size_t>(2.0 * sampleRate / kTunerLowestHz) + sizes.buffer, 0.0F),
      longer_(std::max<std::size_t>(kRefineSamples, sizes.hop), 0.0F),
      spectrum_(kRefineTransform) {}

void Tuner::Reset() {
  Unlock();
  filled_ = 0;
}

void Tuner::Unlock() {
  locked_ = false;
  runLength_ = 0;
  windowLength_ = 0;
  windowNext_ = 0;
  misses_ = 0;
}

double Tuner::Median() const {
  std::copy_n(window_.begin(), windowLength_, scratch_.begin());
  const auto end = scratch_.begin() + static_cast<std::ptrdiff_t>(windowLength_);
  const auto middle = scratch_.begin() + static_cast<std::ptrdiff_t>(windowLength_ / 2);
  std::nth_element(scratch_.begin(), middle, end);
  if (windowLength_ % 2 == 1) {
    return *middle;
  }
  const double below = *std::max_element(scratch_.begin(), middle);
  return (below + *middle) / 2;
}

double Tuner::Difference(std::size_t lag) const {
  // Over the newest stretch that has `lag` samples before it, normalised by its energy: 0 for
  // audio that repeats exactly after `lag`, about 1 for audio unrelated to itself.
  const std::size_t span = recent_.size() - lag;
  double difference = 0;
  double energy = 0;
  for (std::size_t i = recent_.size() - span; i < recent_.size(); ++i) {
    const double a = recent_[i];
    const double b = recent_[i - lag];
    difference += (a - b) * (a - b);
    energy += a * a + b * b;
  }
  return energy > 0 ? difference / energy : 1.0;
}

double Tuner::CorrectOctave(double hz) const {
  // A multiple of the period may not reach further back than the samples kept, less a stretch
  // of one hop at least to compare over.
  bool lowered = true;
  while (lowered) {
    lowered = false;
    const auto lag = static_cast<std::size_t>(std::lround(sampleRate_ / hz));
    const double once = Difference(lag);
    for (const std::size_t times : {2U}) {
      if (hz / static_cast<double>(times) < kTunerLowestHz ||
          times * lag + hop_.size() > recent_.size()) {
        continue;
      }
      if (once > kOctaveFloor && Difference(times * lag) < kOctaveRatio * once) {
        hz /= static_cast<double>(times);
        lowered = true;
        break;
      }
    }
  }
  return hz;
}

double Tuner::RefineOnFundamental(double hz) {
  if (!locked_ || hz >= kRefineBelowHz ||
      static_cast<std::size_t>(fed_ - lockedAt_) < longer_.size()) {
    return hz;
  }
  spectrum_.Compute(longer_, sampleRate_);
  const auto fundamental = spectrum_.PeakNear(hz, kRefineCents);
  if (!fundamental ||
      fundamental->db < spectrum_.PeakDb(hz / 2, kRefineHighestPartial * hz) - kRefineUnderDb) {
    return hz;
  }
  const auto second = spectrum_.PeakNear(2 * hz, kRefineCents);
  if (!second || fundamental->hz <= second->hz / 2) {
    return fundamental->hz;
  }
  double cents = 0;
  double power = 0;
  for (const int n : {1, 2, 3}) {
    if (const auto partial = spectrum_.PeakNear(n * hz, kRefineCents)) {
      const double p = std::pow(10.0, partial->db / 10.0);
      cents += p * CentsBetween(partial->hz / n, hz);
      power += p;
    }
  }
  return hz * std::exp2(cents / power / 1200.0);
}

bool Tuner::IsOvertone(double hz, double note) {
  for (const int times : {2, 3, 4}) {
    if (std::abs(CentsBetween(hz, times * note)) <= kStayCents) {
      return true;
    }
  }
  return false;
}

PitchReading Tuner::ProcessHop() {
  PitchFrame frame = pitch_.Process(hop_);
  fed_ += static_cast<long>(hop_.size());
  ShiftIn(recent_, hop_);
  ShiftIn(longer_, hop_);
  if (frame.hz > 0 && frame.confidence >= kTunerMinConfidence) {
    frame.hz = RefineOnFundamental(CorrectOctave(frame.hz));
  }
  double energy = 0;
  for (const float x : hop_) {
    energy += static_cast<double>(x) * x;
  }
  const double level = 10.0 * std::log10(energy / static_cast<double>(hop_.size()) + 1e-20);
  const bool attack = level > lastLevel_ + kAttackDb;
  lastLevel_ = level;
  const bool pitched = frame.hz >= kTunerLowestHz && frame.hz <= kTunerHighestHz &&
                       frame.confidence >= kTunerMinConfidence;
  const auto current = [this] {
    return locked_ ? PitchReading{true, Median(), fed_, note_}
                   : PitchReading{false, 0, fed_, note_};
  };

  if (!pitched) {
    runLength_ = 0;
    if (++misses_ >= kMissesToUnlock) {
      Unlock();
    }
    return current();
  }
  misses_ = 0;
  if (locked_ && !attack && IsOvertone(frame.hz, Median())) {
    // A string that rings on loses its fundamental before its overtones: without a new
    // attack, a jump to the octave or the twelfth is still the same note.
    return current();
  }
  if (locked_ && std::abs(CentsBetween(frame.hz, Median())) <= kStayCents) {
    window_[windowNext_] = frame.hz;
    windowNext_ = (windowNext_ + 1) % kMedianHops;
    windowLength_ = std::min(windowLength_ + 1, kMedianHops);
    runLength_ = 0;
    return current();
  }
  // A pitch that is not the note held: it becomes the new note once enough hops agree on it.
  if (runLength_ > 0 && std::abs(CentsBetween(frame.hz, run_[0])) > kAgreeCents) {
    runLength_ = 0;
  }
  run_[runLength_++] = frame.hz;
  if (runLength_ == kAgreeHops) {
    std::copy(run_.begin(), run_.end(), window_.begin());
    windowLength_ = kAgreeHops;
    windowNext_ = kAgreeHops % kMedianHops;
    runLength_ = 0;
    locked_ = true;
    lockedAt_ = fed_;
    ++note_;
  }
  return current();
}

}  // namespace velmora::listen
