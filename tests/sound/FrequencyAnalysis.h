// Just enough spectral analysis to tell which pitches a rendered chord contains.
#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace velmora::testing {

class FrequencyPeaks {
 public:
  // Hann-windowed and zero-padded to the next power of two at least `minSize` long.
  FrequencyPeaks(std::span<const float> samples, int sampleRate, std::size_t minSize);

  // The strongest bin between the two frequencies, in dB (of an arbitrary reference).
  [[nodiscard]] double PeakDb(double lowHz, double highHz) const;

  // How far the peak within a quarter-tone of `hz` stands above the stronger of the peaks a
  // semitone above and below it. A sounding note clears its neighbours by far; a note that is
  // not played, or is played a semitone off, does not.
  [[nodiscard]] double SemitoneMarginDb(double hz) const;

 private:
  std::vector<double> magnitude_;
  double binHz_ = 0;
};

double NoteFrequency(int midiKey);

}  // namespace velmora::testing
