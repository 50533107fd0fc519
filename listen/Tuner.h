// The tuner: aubio's pitch of every hop, held back until a few hops in a row agree, then the
// median of the recent hops. Feed it audio in blocks of any size; it calls back once per hop.
// It allocates nothing after construction, so it may run on the thread that delivers audio.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "AubioDetectors.h"
#include "FrequencyLevels.h"
#include "NotePitch.h"

namespace velmora::listen {

// Below this level (aubio's level of a hop, dB of full scale) a hop counts as silence. Room
// noise at -50 dB of full scale is kept out by the confidence and the agreement of hops, not
// by the gate alone, so a quietly picked string still reads.
inline constexpr double kTunerSilenceDb = -55.0;
// yinfast's confidence below which a hop gives no pitch.
inline constexpr double kTunerMinConfidence = 0.85;
// Pitches the tuner reports: from below the seven-string's low Ре (73 Hz) to the twelfth
// fret of the highest string.
inline constexpr double kTunerLowestHz = 60.0;
inline constexpr double kTunerHighestHz = 700.0;

struct PitchReading {
  bool valid = false;
  double hz = 0;
  // The sample, counted from the first one fed, just after the hop that gave this reading.
  long sample = 0;
  // Increases each time the tuner locks onto a new note: readings with the same number belong
  // to one note.
  unsigned note = 0;
};

class Tuner {
 public:
  Tuner(unsigned sampleRate, AnalysisSizes sizes = {});

  [[nodiscard]] bool Valid() const { return pitch_.Valid(); }
  [[nodiscard]] unsigned SampleRate() const { return sampleRate_; }

  // Splits the samples into hops (keeping what is left over for the next call) and calls
  // `reading(const PitchReading&)` once per hop.
  template <typename F>
  void Feed(std::span<const float> samples, F&& reading) {
    while (!samples.empty()) {
      const std::size_t take = std::min(samples.size(), hop_.size() - filled_);
      std::copy_n(samples.begin(), take, hop_.begin() + static_cast<std::ptrdiff_t>(filled_));
      filled_ += take;
      samples = samples.subspan(take);
      if (filled_ == hop_.size()) {
        filled_ = 0;
        reading(ProcessHop());
      }
    }
  }

  // Forgets the note it holds, as after a long silence.
  void Reset();

 private:
  PitchReading ProcessHop();
  // yinfast takes the octave (or the twelfth) above a low string whose second (or third)
  // harmonic has outlasted the fundamental (the guitar voices' low Ми and Ля, the nylon
  // string's Соль): where the audio repeats far better at twice or three times the period,
  // the pitch is that much lower.
  [[nodiscard]] double CorrectOctave(double hz) const;
  // yin follows the waveform's period, which the upper partials of a low string pull above its
  // fundamental where they run sharp of true harmonics (the steel voice's low strings read
  // +5…+8 cents so, and real steel strings as much). Once the note fills a longer stretch, the
  // pitch is taken from that stretch's spectrum: the fundamental's own peak near yin's pitch,
  // unless it lies above half the second partial — partials never run flat of a string's
  // fundamental, so there the peak is pulled by something else (a voice's layers beating) and
  // the first three partials' mean, weighted by their power, is steadier. Without a fundamental
  // peak yin's pitch stays.
  [[nodiscard]] double RefineOnFundamental(double hz);
  [[nodiscard]] double Difference(std::size_t lag) const;
  [[nodiscard]] static bool IsOvertone(double hz, double note);
  void Unlock();
  [[nodiscard]] double Median() const;

  // Hops in a row that must agree within kAgreeCents before a note is reported.
  static constexpr std::size_t kAgreeHops = 3;
  static constexpr double kAgreeCents = 30.0;
  // A locked note follows hops within this of its median; others may start a new note.
  static constexpr double kStayCents = 60.0;
  // Hops without a pitch (about 45 ms) after which the note is let go.
  static constexpr int kMissesToUnlock = 4;
  // The median runs over the last this many hops (about 170 ms at 44.1 kHz).
  static constexpr std::size_t kMedianHops = 15;
  // The audio counts as repeating far better at a multiple of the period when its difference there
  // is under this share of the difference at the period, and the period itself is no clean fit.
  static constexpr double kOctaveRatio = 0.35;
  static constexpr double kOctaveFloor = 0.02;
  // A hop this much louder than the one before is a new attack.
  static constexpr double kAttackDb = 6.0;
  // The stretch whose spectrum refines the pitch (about 190 ms at 44.1 kHz: the low Ре's
  // fundamental and second partial lie 17 bins apart), zero-padded four times.
  static constexpr std::size_t kRefineSamples = 8192;
  static constexpr std::size_t kRefineTransform = 4 * kRefineSamples;
  // Refined only below this: higher up yin's period already gives the fundamental within a
  // cent or two, and the short stretch's peak wanders more than that (measured: the nylon
  // voice's high Ми read 90 % within 0.1 cents by yin, 3.5 refined).
  static constexpr double kRefineBelowHz = 300.0;
  // Each partial's peak is looked for this near its place by yin's pitch; the fundamental's may
  // lie at most this far under the strongest of the partials up to the eighth (the steel voice's
  // low Ми: 27 dB under its second).
  static constexpr double kRefineCents = 35.0;
  static constexpr double kRefineUnderDb = 40.0;
  static constexpr double kRefineHighestPartial = 8.0;

  unsigned sampleRate_;
  PitchDetector pitch_;
  std::vector<float> hop_;
  std::size_t filled_ = 0;
  // The latest samples, oldest first, for the octave check: room for twice the period of the
  // lowest pitch and a stretch to compare over.
  std::vector<float> recent_;
  // The latest kRefineSamples samples, oldest first, and their spectrum.
  std::vector<float> longer_;
  FrequencyLevels spectrum_;
  long fed_ = 0;
  // Where the note held was locked onto.
  long lockedAt_ = 0;

  std::array<double, kAgreeHops> run_{};
  std::size_t runLength_ = 0;
  std::array<double, kMedianHops> window_{};
  mutable std::array<double, kMedianHops> scratch_{};
  std::size_t windowLength_ = 0;
  std::size_t windowNext_ = 0;
  bool locked_ = false;
  double lastLevel_ = -200.0;
  int misses_ = 0;
  unsigned note_ = 0;
};

}  // namespace velmora::listen
