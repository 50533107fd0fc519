// What a PulseAudio server's null sink plays, recorded from its monitor, and the pitches in it.
#pragma once

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrequencyAnalysis.h"

namespace velmora::testing {

class MonitorRecording {
 public:
  static constexpr int kRate = 44100;

  // Starts recording the default sink's monitor of `server`; empty with the reason in `error`.
  static std::unique_ptr<MonitorRecording> Start(const std::string& server, std::string& error) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = 256 * sizeof(float);
    int code = 0;
    pa_simple* stream =
        pa_simple_new(server.c_str(), "velmora-test", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                      "what the sink plays", &format, nullptr, &attributes, &code);
    if (stream == nullptr) {
      error = pa_strerror(code);
      return nullptr;
    }
    return std::unique_ptr<MonitorRecording>(new MonitorRecording(stream));
  }
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;
  ~MonitorRecording() { pa_simple_free(stream_); }

  // The next `seconds` of what the sink played.
  std::vector<float> Read(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    int code = 0;
    if (pa_simple_read(stream_, samples.data(), samples.size() * sizeof(float), &code) < 0) {
      samples.clear();
    }
    return samples;
  }

 private:
  explicit MonitorRecording(pa_simple* stream) : stream_(stream) {}
  pa_simple* stream_;
};

// The first sample loud enough to be a note, if any.
inline std::optional<std::size_t> Onset(const std::vector<float>& samples) {
  const auto loud =
      std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-3F; });
  if (loud == samples.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(loud - samples.begin());
}

// Where the server had nothing of the stream to play it plays silence: a run of exact zeros
// while the chord still rings. The first stretch of `length` samples from `from` on without
// one, if any.
inline std::optional<std::size_t> CleanStretch(const std::vector<float>& samples, std::size_t from,
                                               std::size_t length) {
  constexpr std::size_t kGap = 16;
  std::size_t start = from;
  std::size_t zeros = 0;
  for (std::size_t i = from; i < samples.size(); ++i) {
    zeros = samples[i] == 0.0F ? zeros + 1 : 0;
    if (zeros >= kGap) {
      start = i + 1;
    } else if (i + 1 - start >= length) {
      return start;
    }
  }
  return std::nullopt;
}

// The spectrum of `length` samples from `begin`.
inline std::unique_ptr<listen::FrequencyLevels> PeaksOf(const std::vector<float>& samples,
                                                        std::size_t begin, std::size_t length) {
  std::vector<float> stretch(length, 0.0F);
  for (std::size_t i = 0; i < length && begin + i < samples.size(); ++i) {
    stretch[i] = samples[begin + i];
  }
  return SpectrumOf(stretch, MonitorRecording::kRate);
}

}  // namespace velmora::testing
