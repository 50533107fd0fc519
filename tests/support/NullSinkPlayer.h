// Plays samples into a sound server's sink on a thread of its own, in real time, as a guitar
// in front of a microphone would sound: what a test's private server's "null" sink is given,
// its monitor "null.monitor" records. Links libpulse-simple.
#pragma once

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::testing {

class NullSinkPlayer {
 public:
  NullSinkPlayer(std::string server, std::vector<float> samples, unsigned rate = 44100,
                 std::string sink = "null")
      : thread_([server = std::move(server), samples = std::move(samples), rate,
                 sink = std::move(sink), this] {
          const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, 1};
          int error = 0;
          pa_simple* s = pa_simple_new(server.c_str(), "Velmora test", PA_STREAM_PLAYBACK,
                                       sink.c_str(), "signal", &format, nullptr, nullptr, &error);
          if (s == nullptr) {
            error_ = pa_strerror(error);
            return;
          }
          if (pa_simple_write(s, samples.data(), samples.size() * sizeof(float), &error) < 0 ||
              pa_simple_drain(s, &error) < 0) {
            error_ = pa_strerror(error);
          }
          pa_simple_free(s);
        }) {}
  NullSinkPlayer(const NullSinkPlayer&) = delete;
  NullSinkPlayer& operator=(const NullSinkPlayer&) = delete;
  ~NullSinkPlayer() { Wait(); }

  // Until everything has been played; then Error() is empty or says what went wrong.
  void Wait() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  std::string error_;
  std::thread thread_;
};

}  // namespace velmora::testing
