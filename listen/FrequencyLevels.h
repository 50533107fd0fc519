// The magnitude spectrum of a stretch of audio (Hann window, zero-padded), from FFTW, with
// the questions the chord check asks of it: the level at a pitch, the peak near a pitch, and
// how far a pitch stands above its semitone neighbours.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace velmora::listen {

class FrequencyLevels {
 public:
  // One transform of `size` points (a power of two), planned once.
  explicit FrequencyLevels(std::size_t size);
  ~FrequencyLevels();
  FrequencyLevels(const FrequencyLevels&) = delete;
  FrequencyLevels& operator=(const FrequencyLevels&) = delete;

  [[nodiscard]] std::size_t Size() const { return size_; }

  // The spectrum of `samples` (at most Size() of them are used). Levels are in dB of full
  // scale: a sine of amplitude 1 peaks at 0 dB.
  void Compute(std::span<const float> samples, double sampleRate);

  // The level at `hz`, between bins by straight-line interpolation.
  [[nodiscard]] double LevelDb(double hz) const;
  // The strongest bin between the two frequencies.
  [[nodiscard]] double PeakDb(double lowHz, double highHz) const;

  struct Peak {
    double hz = 0;
    double db = 0;
  };
  // The strongest local maximum within `cents` of `hz`, its place and height refined by a
  // parabola through the three bins around it; none when the level only slopes there.
  [[nodiscard]] std::optional<Peak> PeakNear(double hz, double cents) const;

  // How far the peak within a quarter-tone of `hz` stands above the stronger of the peaks a
  // semitone above and below it. A sounding note clears its neighbours by far; a note that is
  // not played, or is played a semitone off, does not.
  [[nodiscard]] double SemitoneMarginDb(double hz) const;

 private:
  [[nodiscard]] double BinDb(std::size_t bin) const;

  std::size_t size_;
  struct Plan;
  std::unique_ptr<Plan> plan_;
  std::vector<double> magnitude_;
  double binHz_ = 1;
};

}  // namespace velmora::listen
