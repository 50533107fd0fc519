/*
 * Records the default sink's monitor as mono float samples at 44.1 kHz and times silence and sound
 * in them. Connect opens the stream and hands back an object that owns it until destruction. Both
 * waits pull chunks through Read into the shared chunk_, each overwriting the last, so two waits
 * must not run at once. WaitForSound takes whatever is loud next, so an earlier note has to die
 * away first.
 */
#include "AudioMonitor.h"

#include <algorithm>
#include <cmath>

#include <pulse/error.h>
#include <pulse/simple.h>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
// 32 frames is 0.73 ms: the resolution of every time read from the monitor.
constexpr std::size_t kChunkFrames = 32;
// Below the quietest note the program plays by two orders of magnitude, above the reverb's
// last tail.
constexpr float kSilence = 1e-4F;
constexpr float kLoud = 1e-3F;

}  // namespace

std::unique_ptr<AudioMonitor> AudioMonitor::Connect(std::string& error) {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  // The size is in bytes: 32 frames of one 4-byte float make 128.
  attributes.fragsize = kChunkFrames * sizeof(float);
  int code = 0;
  pa_simple* stream =
      pa_simple_new(nullptr, "velmora-window-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                    "click to sound", &format, nullptr, &attributes, &code);
  if (stream == nullptr) {
    error = pa_strerror(code);
    return nullptr;
  }
  return std::unique_ptr<AudioMonitor>(new AudioMonitor(stream));
}

AudioMonitor::AudioMonitor(pa_simple* stream) : stream_(stream), chunk_(kChunkFrames) {}

AudioMonitor::~AudioMonitor() {
  pa_simple_free(stream_);
}

bool AudioMonitor::Read() {
  int code = 0;
  return pa_simple_read(stream_, chunk_.data(), chunk_.size() * sizeof(float), &code) == 0;
}

bool AudioMonitor::WaitForSilence(std::chrono::milliseconds quiet,
                                  std::chrono::milliseconds giveUp) {
  auto quietSince = Clock::now();
  const auto end = quietSince + giveUp;
  // Each chunk with a sample above kSilence restarts the quiet period, while the deadline stays
  // fixed.
  while (Clock::now() - quietSince < quiet) {
    if (Clock::now() > end || !Read()) {
      return false;
    }
    if (std::any_of(chunk_.begin(), chunk_.end(), [](float s) { return std::abs(s) > kSilence; })) {
      quietSince = Clock::now();
    }
  }
  return true;
}

std::optional<Clock::time_point> AudioMonitor::WaitForSound(std::chrono::milliseconds giveUp) {
  const auto end = Clock::now() + giveUp;
  // A read error ends the wait with the same empty result as the deadline.
  while (Clock::now() < end && Read()) {
    const auto arrived = Clock::now();
    const auto loud =
        std::find_if(chunk_.begin(), chunk_.end(), [](float s) { return std::abs(s) > kLoud; });
    if (loud != chunk_.end()) {
      // With the first loud sample at index 20 of 32, 11 frames follow it, so the result is 11 /
      // 44100 s, about 0.25 ms, before arrival.
      const auto framesAfter = static_cast<double>(chunk_.end() - loud - 1);
      return arrived - std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(framesAfter / kRate));
    }
  }
  return std::nullopt;
}

}  // namespace velmora::bench
