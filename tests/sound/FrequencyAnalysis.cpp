/*
 * Measures how clearly a note stands out in a block of samples. The constructor windows the
 * samples, transforms them and keeps the magnitudes; PeakDb reads the loudest bin of a band from
 * these, and SemitoneMarginDb compares three such bands.
 */
#include "FrequencyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::testing {

namespace {

// Works in place by repeated halving, so the size must be a power of two.
void Fft(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1U;
    for (; (j & bit) != 0; bit >>= 1U) {
      j ^= bit;
    }
    j ^= bit;
    // Swaps each pair once; without the test the second visit would undo it. For n = 8, item 1
    // trades places with item 4.
    if (i < j) {
      std::swap(data[i], data[j]);
    }
  }
  for (std::size_t length = 2; length <= n; length <<= 1U) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const auto even = data[start + k];
        const auto odd = data[start + k + length / 2] * w;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        w *= step;
      }
    }
  }
}

const double kQuarterTone = std::pow(2.0, 0.5 / 12.0);
const double kSemitone = std::pow(2.0, 1.0 / 12.0);

}  // namespace

FrequencyPeaks::FrequencyPeaks(std::span<const float> samples, int sampleRate,
                               std::size_t minSize) {
  std::size_t size = 1;
  // The rest stays zero: 1500 samples with minSize 1000 give size 2048.
  while (size < std::max(minSize, samples.size())) {
    size <<= 1U;
  }
  std::vector<std::complex<double>> data(size);
  const auto count = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double hann =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (count - 1));
    data[i] = samples[i] * hann;
  }
  Fft(data);
  // For real input the upper half only mirrors the lower.
  magnitude_.resize(size / 2);
  for (std::size_t i = 0; i < magnitude_.size(); ++i) {
    magnitude_[i] = std::abs(data[i]);
  }
  binHz_ = static_cast<double>(sampleRate) / static_cast<double>(size);
}

double FrequencyPeaks::PeakDb(double lowHz, double highHz) const {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(lowHz / binHz_)));
  const auto last = std::min(magnitude_.size() - 1, static_cast<std::size_t>(highHz / binHz_) + 1);
  // The floor keeps log10 away from zero; silence reads as -240 dB.
  double peak = 1e-12;
  for (std::size_t i = first; i <= last; ++i) {
    peak = std::max(peak, magnitude_[i]);
  }
  return 20.0 * std::log10(peak);
}

// Each band reaches a quarter tone both ways, so neighbouring bands just meet. A positive result
// means hz is louder than both neighbours.
double FrequencyPeaks::SemitoneMarginDb(double hz) const {
  const auto around = [this](double f) { return PeakDb(f / kQuarterTone, f * kQuarterTone); };
  return around(hz) - std::max(around(hz * kSemitone), around(hz / kSemitone));
}

// Key 69 gives 440 Hz, key 57 gives 220 Hz.
double NoteFrequency(int midiKey) {
  return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0);
}

}  // namespace velmora::testing
