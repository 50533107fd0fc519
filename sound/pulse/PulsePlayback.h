// A playback stream of the program's own on the PulseAudio server (PipeWire's pulse server
// answers it too), fed on the stream's own thread: each time the server asks for audio, the
// source renders it in short blocks, and the server is asked to keep only a few blocks
// buffered. That thread runs at real-time priority where the system grants it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PulseServerProbe.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace velmora {

// What the stream plays. Called on the stream's thread only: it must not allocate, nor wait for
// a lock another thread may hold for long.
class AudioSource {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;
  virtual ~AudioSource() = default;
  // `frames` frames of interleaved stereo, left first.
  virtual void Render(float* interleaved, std::size_t frames) = 0;
};

struct PulsePlaybackOptions {
  // The server to connect to: empty for libpulse's own choice (PULSE_SERVER, client.conf).
  std::string server;
  int sampleRate = 44100;
  // Rendered at a time: 64 frames is 1.45 ms at 44.1 kHz.
  int blockFrames = 64;
  // The buffer the server is asked to keep filled, in blocks: the latency it adds.
  int targetBlocks = 4;
  // A server that takes the connection and has not answered by then is taken for hung.
  std::chrono::milliseconds answerDeadline{1500};
  // Real-time scheduling for the stream's thread, at this priority (SCHED_FIFO), if granted.
  int realtimePriority = 20;
};

class PulsePlayback {
 public:
  // Connects, starts the stream and returns it playing; empty when the server could not be
  // reached or did not answer in time, with `answer` saying which and why.
  // `lost` is called on the stream's thread if the server goes away later.
  static std::unique_ptr<PulsePlayback> Open(const PulsePlaybackOptions& options,
                                             AudioSource& source, std::function<void()> lost,
                                             PulseServerProbe& answer);
  PulsePlayback(const PulsePlayback&) = delete;
  PulsePlayback& operator=(const PulsePlayback&) = delete;
  // Stops the stream and its thread; never waits for the server to answer.
  ~PulsePlayback();

  // The server as libpulse names it.
  [[nodiscard]] std::string Server() const { return server_; }
  // How the stream's thread is scheduled: real-time and how it was granted, or why not.
  [[nodiscard]] std::string Scheduling() const { return scheduling_; }
  // The buffer the server granted, in frames.
  [[nodiscard]] std::size_t TargetFrames() const { return targetFrames_; }
  // Times the server found the stream's buffer empty.
  [[nodiscard]] int Underruns() const { return underruns_.load(std::memory_order_relaxed); }
  // The longest the source took to render what one request asked for, and the longest the
  // server left between two requests, since the stream started: where a dropout came from.
  [[nodiscard]] std::chrono::microseconds LongestRender() const {
    return std::chrono::microseconds(longestRenderUs_.load(std::memory_order_relaxed));
  }
  [[nodiscard]] std::chrono::microseconds LongestGap() const {
    return std::chrono::microseconds(longestGapUs_.load(std::memory_order_relaxed));
  }

 private:
  PulsePlayback(PulsePlaybackOptions options, AudioSource& source, std::function<void()> lost);
  // Connects the context and the stream, waiting at most until the deadline.
  void Connect(PulseServerProbe& answer);
  void Disconnect();
  void Feed(std::size_t bytes);
  void ReportLost();

  static void ContextStateChanged(pa_context* context, void* self);
  static void StreamStateChanged(pa_stream* stream, void* self);
  static void StreamWantsData(pa_stream* stream, std::size_t bytes, void* self);
  static void StreamUnderflow(pa_stream* stream, void* self);

  PulsePlaybackOptions options_;
  AudioSource& source_;
  std::function<void()> lost_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool playing_ = false;   // under the main loop's lock: the stream became ready
  bool lostSaid_ = false;  // under the main loop's lock
  std::atomic<pid_t> threadId_{0};
  std::string server_;
  std::string scheduling_;
  std::size_t targetFrames_ = 0;
  std::atomic<int> underruns_{0};
  std::atomic<std::int64_t> longestRenderUs_{0};
  std::atomic<std::int64_t> longestGapUs_{0};
  // The stream's thread's own: when the server last asked.
  std::chrono::steady_clock::time_point lastRequest_;
  std::vector<float> block_;
};

}  // namespace velmora
