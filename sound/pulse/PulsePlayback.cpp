/*
 * Plays audio from a source through a stream on a PulseAudio server, driven by a threaded main
 * loop that the object owns. Opening connects context and stream under one deadline, then asks for
 * real-time priority for the loop's thread; the outcome goes back through the caller's probe. From
 * then on libpulse's callbacks, which run on that thread with the loop's lock held, render blocks
 * on request, count underruns and report a lost connection once. Teardown detaches the callbacks
 * before it stops the loop.
 */
#include "PulsePlayback.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "LoopWait.h"
#include "RealtimePriority.h"

namespace velmora {

namespace {

constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = kChannels * sizeof(float);

// The kernel's id for the thread, which is not the same thing as a pthread_t.
pid_t CurrentThreadId() {
  return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Locks the main loop for a scope.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }

 private:
  pa_threaded_mainloop* loop_;
};

}  // namespace

PulsePlayback::PulsePlayback(PulsePlaybackOptions options, AudioSource& source,
                             std::function<void()> lost)
    : options_(std::move(options)), source_(source), lost_(std::move(lost)) {}

// The source must be ready to render before this is called: the server may ask for data while the
// stream is still connecting. On failure the half-built object is destroyed here, which undoes
// whatever Connect had set up, and the probe tells why.
std::unique_ptr<PulsePlayback> PulsePlayback::Open(const PulsePlaybackOptions& options,
                                                   AudioSource& source, std::function<void()> lost,
                                                   PulseServerProbe& answer) {
  std::unique_ptr<PulsePlayback> playback(new PulsePlayback(options, source, std::move(lost)));
  playback->Connect(answer);
  if (answer.answer != PulseServerAnswer::Ready) {
    return nullptr;
  }
  // Asked for from here, with the main loop running: the stream's thread must not wait on a
  // bus, and rtkit may take a while to answer.
  const RealtimeGrant grant =
      MakeThreadRealtime(playback->threadId_.load(), playback->options_.realtimePriority);
  // Failing to get real-time priority does not fail the open; the reason is kept as text and
  // playback goes on.
  playback->scheduling_ = grant.granted ? grant.how : "normal priority: " + grant.how;
  return playback;
}

PulsePlayback::~PulsePlayback() {
  Disconnect();
}

// Returns early at whatever step fails and leaves the members made so far for Disconnect to
// release. Both waits share one deadline: with 1500 ms allowed, a context that takes 1000 ms
// leaves the stream 500 ms.
void PulsePlayback::Connect(PulseServerProbe& answer) {
  const auto deadline = std::chrono::steady_clock::now() + options_.answerDeadline;
  // Refused is the starting answer, so the early returns below need to supply just a reason.
  answer = {PulseServerAnswer::Refused, options_.server, {}};
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) {
    answer.reason = "libpulse could not create a main loop";
    return;
  }
  pa_threaded_mainloop_set_name(loop_, "velmora-audio");
  if (pa_threaded_mainloop_start(loop_) < 0) {
    answer.reason = "libpulse could not start its thread";
    return;
  }
  // The loop's thread is already running, so every libpulse object is made and used under this
  // lock. WaitOnLoop gives it up while it waits, which is what lets the callbacks run.
  const LoopLock lock(loop_);
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Velmora");
  if (context_ == nullptr) {
    answer.reason = "libpulse could not create a context";
    return;
  }
  pa_context_set_state_callback(context_, ContextStateChanged, this);
  // The address libpulse tried, as it names it.
  const auto noteServer = [this, &answer] {
    if (const char* tried = pa_context_get_server(context_); tried != nullptr) {
      answer.server = tried;
    }
  };
  const auto refused = [this, &answer, &noteServer] {
    answer.answer = PulseServerAnswer::Refused;
    answer.reason = pa_strerror(pa_context_errno(context_));
    noteServer();
  };
  // A null server name makes libpulse choose the server by its own defaults.
  if (pa_context_connect(context_, options_.server.empty() ? nullptr : options_.server.c_str(),
                         PA_CONTEXT_NOFLAGS, nullptr) < 0) {
    refused();
    return;
  }
  const auto contextSettled = [this] {
    const pa_context_state_t state = pa_context_get_state(context_);
    // Settled means ready or failed, so a refusal ends the wait at once instead of using up the
    // deadline.
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  };
  if (!WaitOnLoop(loop_, context_, contextSettled, deadline)) {
    answer.answer = PulseServerAnswer::Silent;
    noteServer();
    return;
  }
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
    refused();
    return;
  }
  noteServer();
  server_ = answer.server;

  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(options_.sampleRate),
                              kChannels};
  stream_ = pa_stream_new(context_, "Velmora", &format, nullptr);
  if (stream_ == nullptr) {
    refused();
    return;
  }
  // The callbacks are in place before the stream connects, so no early state change or request is
  // missed.
  pa_stream_set_state_callback(stream_, StreamStateChanged, this);
  pa_stream_set_write_callback(stream_, StreamWantsData, this);
  pa_stream_set_underflow_callback(stream_, StreamUnderflow, this);
  const auto blockBytes = static_cast<std::uint32_t>(options_.blockFrames * kFrameBytes);
  // Must be sized before the stream connects, because Feed takes its block size from here: with an
  // empty block its loop would never end.
  block_.assign(static_cast<std::size_t>(options_.blockFrames) * kChannels, 0.0F);
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  // A stereo float frame is 8 bytes, so blocks of 64 frames are 512 bytes and a target of 4 blocks
  // is 2048 bytes.
  attributes.tlength = blockBytes * static_cast<std::uint32_t>(options_.targetBlocks);
  // Asked for one block at a time, and playing as soon as one is there: after an underrun the
  // stream does not wait for the whole target to fill again.
  attributes.minreq = blockBytes;
  attributes.prebuf = blockBytes;
  // Matters for recording streams alone; the value -1 leaves it to the server.
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  // The server sets its device's latency to what the stream asks for, rather than a buffer of
  // its own choosing on top.
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
    refused();
    return;
  }
  const auto streamSettled = [this] {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  };
  if (!WaitOnLoop(loop_, context_, streamSettled, deadline)) {
    answer.answer = PulseServerAnswer::Silent;
    return;
  }
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
    refused();
    return;
  }
  if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_); granted != nullptr) {
    // The server may grant another length than was asked for; 2048 bytes granted would be 256
    // frames.
    targetFrames_ = granted->tlength / kFrameBytes;
  }
  // From here a failure is reported as a loss; before this, it is told through the answer.
  playing_ = true;
  answer.answer = PulseServerAnswer::Ready;
}

// Must not run on the loop's own thread, which pa_threaded_mainloop_stop waits for. Also copes
// with a connection that got only part of the way, and does nothing without a loop.
void PulsePlayback::Disconnect() {
  if (loop_ == nullptr) {
    return;
  }
  {
    const LoopLock lock(loop_);
    // Going away on purpose is not a loss; nothing the server does now is waited for.
    lostSaid_ = true;
    if (stream_ != nullptr) {
      // Detached first, so that disconnecting does not call back into an object that is going
      // away.
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_set_write_callback(stream_, nullptr, nullptr);
      pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  // The lock has to be released by now: stopping joins the loop's thread, which may need the lock
  // to finish.
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
}

// A dying connection can fail both the context and the stream, so the flag lets the first report
// through and drops the second. The handler runs on the loop's thread with the lock held, so it
// must not destroy this object.
void PulsePlayback::ReportLost() {
  if (playing_ && !lostSaid_) {
    lostSaid_ = true;
    if (lost_) {
      lost_();
    }
  }
}

void PulsePlayback::ContextStateChanged(pa_context* context, void* self) {
  auto* playback = static_cast<PulsePlayback*>(self);
  // The first change comes on the thread that connects; the later ones on the stream's own.
  if (pa_threaded_mainloop_in_thread(playback->loop_) != 0) {
    // Stored before the signal below, so Open finds the id once the context has become ready.
    playback->threadId_.store(CurrentThreadId());
  }
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
    playback->ReportLost();
  }
  // Wakes WaitOnLoop, which then checks the state again.
  pa_threaded_mainloop_signal(playback->loop_, 0);
}

void PulsePlayback::StreamStateChanged(pa_stream* stream, void* self) {
  auto* playback = static_cast<PulsePlayback*>(self);
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
    playback->ReportLost();
  }
  pa_threaded_mainloop_signal(playback->loop_, 0);
}

void PulsePlayback::StreamUnderflow(pa_stream* /*stream*/, void* self) {
  static_cast<PulsePlayback*>(self)->underruns_.fetch_add(1, std::memory_order_relaxed);
}

void PulsePlayback::StreamWantsData(pa_stream* /*stream*/, std::size_t bytes, void* self) {
  static_cast<PulsePlayback*>(self)->Feed(bytes);
}

void PulsePlayback::Feed(std::size_t bytes) {
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  const auto asked = std::chrono::steady_clock::now();
  // The first request has no predecessor, so it gives no gap to measure.
  if (lastRequest_ != std::chrono::steady_clock::time_point{}) {
    const auto gap = duration_cast<microseconds>(asked - lastRequest_).count();
    if (gap > longestGapUs_.load(std::memory_order_relaxed)) {
      // Separate load and store are enough, since requests are handled one after another on the
      // loop's thread; the atomic lets other threads read the figure.
      longestGapUs_.store(gap, std::memory_order_relaxed);
    }
  }
  lastRequest_ = asked;
  // The server asks for whole blocks; what it asks beyond them waits for its next request.
  const std::size_t blockBytes = block_.size() * sizeof(float);
  // With blocks of 512 bytes, a request for 1300 writes two blocks and leaves 276 bytes unserved.
  while (bytes >= blockBytes) {
    void* data = nullptr;
    std::size_t size = blockBytes;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr || size < blockBytes) {
      if (data != nullptr) {
        // A region was handed out but is too small for a block, so it is given back before writing
        // from our own buffer.
        pa_stream_cancel_write(stream_);
      }
      // libpulse gave no memory of its own: render into ours and let it copy.
      source_.Render(block_.data(), block_.size() / kChannels);
      pa_stream_write(stream_, block_.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE);
    } else {
      source_.Render(static_cast<float*>(data), block_.size() / kChannels);
      pa_stream_write(stream_, data, blockBytes, nullptr, 0, PA_SEEK_RELATIVE);
    }
    bytes -= blockBytes;
  }
  // Covers the whole request, so several blocks rendered in one go count as one time.
  const auto took = duration_cast<microseconds>(std::chrono::steady_clock::now() - asked).count();
  if (took > longestRenderUs_.load(std::memory_order_relaxed)) {
    longestRenderUs_.store(took, std::memory_order_relaxed);
  }
}

}  // namespace velmora
