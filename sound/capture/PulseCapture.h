// Recording from the sound server: the list of its sources, the one it takes as default, and a
// record stream of mono float samples from one of them. libpulse's asynchronous API on a threaded
// main loop of its own, kept apart from the playback: the samples are handed, block by block, to
// a consumer on that loop's thread, which must neither wait nor allocate.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// Why there is nothing to listen to.
enum class CaptureProblem {
  None,
  NoServer,       // no sound server answers
  NoSource,       // the server has no recording source (monitors of outputs aside)
  AccessRefused,  // the server, or the desktop's permission, refused the recording
  Failed,         // anything else; the detail says what
};

struct CaptureSource {
  std::string name;         // the server's name for it, as a stream is connected to it
  std::string description;  // for people
  bool monitor = false;     // it records what an output plays, not a microphone or line input
};

struct CaptureAvailability {
  CaptureProblem problem = CaptureProblem::NoServer;
  std::string detail;  // libpulse's own words, for the diagnostics
  std::vector<CaptureSource> sources;
  std::string defaultSource;  // the server's default, which may be a monitor
};

// The source to listen to when the user chose none: the server's default unless it is a monitor
// (the program would hear itself), else the first input; empty when there is no input.
[[nodiscard]] std::string ChooseInput(const CaptureAvailability& availability);

class PulseCapture {
 public:
  using Consumer = std::function<void(std::span<const float>)>;

  // `server` empty: libpulse's own choice (PULSE_SERVER, the desktop's server); no server is
  // ever started. No call waits longer than `deadline` on the server.
  explicit PulseCapture(std::string server = {},
                        std::chrono::milliseconds deadline = std::chrono::milliseconds(2000));
  ~PulseCapture();
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;

  // Connects when not connected, then lists the sources.
  CaptureAvailability Query();

  // Records mono float samples at `sampleRate` from `source` (empty: the server's default) and
  // hands them to `consumer` on the capture thread, until Stop. A recording already running
  // is stopped first.
  CaptureProblem Start(const std::string& source, unsigned sampleRate, Consumer consumer,
                       std::string* detail = nullptr);
  // After it returns the consumer is not called again.
  void Stop();
  [[nodiscard]] bool Recording() const;
  // The recording ended by itself (the server went, the source was removed). Any thread.
  [[nodiscard]] bool Lost() const { return lost_.load(std::memory_order_acquire); }
  // The name of the source being recorded, as the server resolved it.
  [[nodiscard]] std::string SourceName() const;

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
  std::atomic<bool> lost_{false};
};

}  // namespace velmora
