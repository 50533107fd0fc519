/*
 * Turns a stretch of samples into one amplitude per frequency bin and answers level and peak
 * questions about it in decibels. Compute windows, pads, transforms and scales the audio into
 * magnitude_ and sets binHz_, the width of a bin. The queries read just those two, so they
 * describe the latest Compute and must follow one to mean anything. Amplitudes never drop below
 * kFloor, which keeps every logarithm finite.
 */
#include "FrequencyLevels.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "NotePitch.h"

namespace velmora::listen {

namespace {

const double kQuarterTone = std::exp2(0.5 / 12.0);
const double kSemitone = std::exp2(1.0 / 12.0);
// As a level this is 20 * log10(1e-12) = -240 dB, the answer for silence and for a failed plan.
constexpr double kFloor = 1e-12;

}  // namespace

struct FrequencyLevels::Plan {
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
  // The plan refers to both buffers, so it goes before they are freed.
  ~Plan() {
    if (plan != nullptr) {
      fftwf_destroy_plan(plan);
    }
    fftwf_free(in);
    fftwf_free(out);
  }
};

FrequencyLevels::FrequencyLevels(std::size_t size) : size_(size), plan_(std::make_unique<Plan>()) {
  // FFTW's planner is not reentrant unless told so; plans are made on whatever thread
  // builds a check.
  static std::once_flag threadSafe;
  std::call_once(threadSafe, [] { fftwf_make_planner_thread_safe(); });
  plan_->in = fftwf_alloc_real(size_);
  plan_->out = fftwf_alloc_complex(size_ / 2 + 1);
  if (plan_->in != nullptr && plan_->out != nullptr) {
    // FFTW_DESTROY_INPUT lets a run overwrite `in`, so Compute has to write the whole buffer each
    // time. If either allocation failed, the plan stays null.
    plan_->plan = fftwf_plan_dft_r2c_1d(static_cast<int>(size_), plan_->in, plan_->out,
                                        FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
  }
  magnitude_.assign(size_ / 2 + 1, kFloor);
}

FrequencyLevels::~FrequencyLevels() = default;

void FrequencyLevels::Compute(std::span<const float> samples, double sampleRate) {
  binHz_ = sampleRate / static_cast<double>(size_);
  if (plan_->plan == nullptr) {
    std::fill(magnitude_.begin(), magnitude_.end(), kFloor);
    return;
  }
  const std::size_t count = std::min(samples.size(), size_);
  double windowSum = 0;
  // The Hann window's cosine by rotation, one complex multiplication a sample rather than a call
  // to cos (the tuner computes a spectrum every hop); in double precision it drifts by far less
  // than a float's step over 2^19 samples.
  const double step = count > 1 ? 2.0 * std::numbers::pi / static_cast<double>(count - 1) : 0.0;
  const double stepCos = std::cos(step);
  const double stepSin = std::sin(step);
  double c = 1.0;
  double s = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // c is the cosine of i * step, so the weight is 0 at the first sample and 1 in the middle. A
    // lone sample takes weight 1, as the formula would erase it.
    const double hann = count > 1 ? 0.5 - 0.5 * c : 1.0;
    windowSum += hann;
    plan_->in[i] = static_cast<float>(samples[i] * hann);
    const double next = c * stepCos - s * stepSin;
    s = s * stepCos + c * stepSin;
    c = next;
  }
  // Clears what the previous run left behind the new samples. The padding narrows the bin spacing
  // but adds no detail to a short stretch.
  std::fill(plan_->in + count, plan_->in + size_, 0.0F);
  fftwf_execute(plan_->plan);
  // A sine of amplitude A gives A * windowSum / 2 at its bin.
  const double scale = windowSum > 0 ? 2.0 / windowSum : 1.0;
  for (std::size_t i = 0; i < magnitude_.size(); ++i) {
    const double re = plan_->out[i][0];
    const double im = plan_->out[i][1];
    magnitude_[i] = std::max(kFloor, std::sqrt(re * re + im * im) * scale);
  }
}

double FrequencyLevels::BinDb(std::size_t bin) const {
  return 20.0 * std::log10(magnitude_[std::min(bin, magnitude_.size() - 1)]);
}

double FrequencyLevels::LevelDb(double hz) const {
  // The clamp holds frequencies outside the spectrum to its end bins. Position 10.25 mixes 0.75 of
  // bin 10 with 0.25 of bin 11, as amplitudes rather than decibels.
  const double position = std::clamp(hz / binHz_, 0.0, static_cast<double>(magnitude_.size() - 1));
  const auto below = static_cast<std::size_t>(position);
  const auto above = std::min(below + 1, magnitude_.size() - 1);
  const double t = position - static_cast<double>(below);
  return 20.0 * std::log10(magnitude_[below] * (1 - t) + magnitude_[above] * t);
}

double FrequencyLevels::PeakDb(double lowHz, double highHz) const {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(lowHz / binHz_)));
  const auto last = std::min(magnitude_.size() - 1, static_cast<std::size_t>(highHz / binHz_) + 1);
  double peak = kFloor;
  for (std::size_t i = first; i <= last; ++i) {
    peak = std::max(peak, magnitude_[i]);
  }
  return 20.0 * std::log10(peak);
}

std::optional<FrequencyLevels::Peak> FrequencyLevels::PeakNear(double hz, double cents) const {
  const double spread = std::exp2(cents / 1200.0);
  // Starting at bin 1 and stopping one short of the last gives each candidate a neighbour on both
  // sides.
  const auto first = static_cast<std::size_t>(std::max(1.0, std::floor(hz / spread / binHz_)));
  const auto last =
      std::min(magnitude_.size() - 2, static_cast<std::size_t>(std::ceil(hz * spread / binHz_)));
  std::optional<Peak> best;
  for (std::size_t i = first; i <= last; ++i) {
    if (magnitude_[i] < magnitude_[i - 1] || magnitude_[i] < magnitude_[i + 1]) {
      continue;
    }
    const double a = BinDb(i - 1);
    const double b = BinDb(i);
    const double c = BinDb(i + 1);
    const double denominator = a - 2 * b + c;
    // With levels -6, 0 and -3 dB the denominator is -9, the offset 1/6 of a bin upwards and the
    // height 0.125 dB. Three equal levels give 0 and stay on the bin.
    const double offset = denominator < 0 ? 0.5 * (a - c) / denominator : 0.0;
    const Peak peak{(static_cast<double>(i) + offset) * binHz_, b - 0.25 * (a - c) * offset};
    // The bin range is rounded outwards, so a refined peak can still fall outside the limit.
    if (std::abs(CentsBetween(peak.hz, hz)) > cents) {
      continue;
    }
    if (!best || peak.db > best->db) {
      best = peak;
    }
  }
  return best;
}

double FrequencyLevels::SemitoneMarginDb(double hz) const {
  // For 440 Hz the band runs from about 427.5 to 452.9 Hz, where the neighbours' bands begin.
  const auto around = [this](double f) { return PeakDb(f / kQuarterTone, f * kQuarterTone); };
  return around(hz) - std::max(around(hz * kSemitone), around(hz / kSemitone));
}

}  // namespace velmora::listen
