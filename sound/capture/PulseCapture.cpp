/*
 * Records mono float samples from a PulseAudio source and hands them block by block to a consumer.
 * The caller's thread makes requests and waits, while libpulse's loop thread runs the callbacks
 * that fill in results, signal the waiter and deliver sound; the loop's lock guards what they
 * share. Query and Start both connect when needed and reuse a connection that is ready, so either
 * may come first. Failures come back as a CaptureProblem, while a stream that breaks off later
 * sets the lost flag.
 */
#include "sound/capture/PulseCapture.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <utility>

#include "sound/pulse/LoopWait.h"

namespace velmora {

// A monitor, which records what a sink plays, is passed over even when it is the default. With
// sources monitor M, then A, then B, default B gives B, while default M gives A, the first real
// input. If there are only monitors, or no sources, the name is empty, which Query turns into
// NoSource.
std::string ChooseInput(const CaptureAvailability& availability) {
  const CaptureSource* first = nullptr;
  for (const CaptureSource& source : availability.sources) {
    if (source.monitor) {
      continue;
    }
    if (source.name == availability.defaultSource) {
      return source.name;
    }
    if (first == nullptr) {
      first = &source;
    }
  }
  return first != nullptr ? first->name : std::string();
}

namespace {

// Codes not listed fall to Failed. Connect turns that into NoServer, while Start returns it as it
// is when a stream could not be opened.
CaptureProblem ProblemOf(int error) {
  switch (error) {
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
      return CaptureProblem::AccessRefused;
    case PA_ERR_NOENTITY:
      return CaptureProblem::NoSource;
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_TIMEOUT:
    case PA_ERR_CONNECTIONTERMINATED:
      return CaptureProblem::NoServer;
    default:
      return CaptureProblem::Failed;
  }
}

}  // namespace

// Everything libpulse's loop thread touches. Every member is used with the loop's lock held.
struct PulseCapture::Loop {
  std::string server;
  std::chrono::milliseconds deadline;
  // Null when the loop could not be created or started; the public methods test it before they
  // take the lock.
  pa_threaded_mainloop* mainloop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  Consumer consumer;
  // Points at the flag in the owning PulseCapture, because the stream's state callback is handed
  // only the Loop.
  std::atomic<bool>* lost = nullptr;

  // Waits on the loop (the lock held) until `done` holds or the deadline passes.
  bool WaitFor(const std::function<bool()>& done) const {
    return WaitOnLoop(mainloop, context, done, std::chrono::steady_clock::now() + deadline);
  }

  void DropContext() {
    if (context != nullptr) {
      // Disconnecting changes the state and would call the callback, so it is cleared first.
      pa_context_set_state_callback(context, nullptr, nullptr);
      pa_context_disconnect(context);
      pa_context_unref(context);
      context = nullptr;
    }
  }

  // Connects when not connected; None, or why not.
  CaptureProblem Connect(std::string& detail) {
    if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) {
      return CaptureProblem::None;
    }
    // libpulse cannot connect a context a second time once it has failed or ended, so a new one
    // takes its place.
    DropContext();
    context = pa_context_new(pa_threaded_mainloop_get_api(mainloop), "Velmora");
    if (context == nullptr) {
      detail = "libpulse could not create a context";
      return CaptureProblem::Failed;
    }
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* self) {
          pa_threaded_mainloop_signal(static_cast<Loop*>(self)->mainloop, 0);
        },
        this);
    if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      // The error is read from the context, so it must be taken before DropContext lets the
      // context go.
      const int error = pa_context_errno(context);
      detail = pa_strerror(error);
      DropContext();
      const CaptureProblem problem = ProblemOf(error);
      return problem == CaptureProblem::Failed ? CaptureProblem::NoServer : problem;
    }
    const bool settled = WaitFor([this] {
      const pa_context_state_t state = pa_context_get_state(context);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled) {
      detail = "the sound server did not answer";
      DropContext();
      return CaptureProblem::NoServer;
    }
    if (pa_context_get_state(context) != PA_CONTEXT_READY) {
      const int error = pa_context_errno(context);
      detail = pa_strerror(error);
      DropContext();
      const CaptureProblem problem = ProblemOf(error);
      // Only a refusal keeps its own meaning here. PA_ERR_NOENTITY, for example, which ProblemOf
      // maps to NoSource, becomes NoServer, since no source has been asked for yet.
      return problem == CaptureProblem::AccessRefused ? problem : CaptureProblem::NoServer;
    }
    return CaptureProblem::None;
  }

  // Runs `operation` (which starts a libpulse operation) and waits until `finished` is set.
  template <typename Start>
  bool Run(Start&& start, bool& finished) {
    finished = false;
    pa_operation* op = start();
    if (op == nullptr) {
      return false;
    }
    const bool done = WaitFor([&finished] { return finished; });
    if (!done) {
      // The callbacks write into a struct on the caller's stack. Cancelling keeps a late answer
      // from reaching it after the caller has returned.
      pa_operation_cancel(op);
    }
    pa_operation_unref(op);
    return done;
  }

  void DropStream() {
    if (stream == nullptr) {
      return;
    }
    // Callbacks go before the disconnect, so that a stream dropped on purpose does not set `lost`
    // when its state changes to terminated.
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
    consumer = nullptr;
  }

  // Runs on the loop's thread with the lock held, so a slow consumer also holds up Start, Stop and
  // the other calls that need the lock.
  static void Read(pa_stream* s, std::size_t /*bytes*/, void* self) {
    auto* loop = static_cast<Loop*>(self);
    while (pa_stream_readable_size(s) > 0) {
      const void* data = nullptr;
      std::size_t size = 0;
      // Size 0 means that the buffer is empty, and then nothing may be dropped. An error from
      // pa_stream_readable_size, (size_t)-1, passes the loop's test but ends here, as the peek
      // fails too.
      if (pa_stream_peek(s, &data, &size) < 0 || size == 0) {
        return;
      }
      // A hole (data lost) carries no samples; it is skipped.
      if (data != nullptr && loop->consumer) {
        loop->consumer(
            std::span<const float>(static_cast<const float*>(data), size / sizeof(float)));
      }
      // Until this call the next peek would return the same block, so holes are dropped as well.
      // It also ends the life of the data, so the consumer's span is valid only during its call.
      pa_stream_drop(s);
    }
  }
};

PulseCapture::PulseCapture(std::string server, std::chrono::milliseconds deadline)
    : loop_(std::make_unique<Loop>()) {
  loop_->server = std::move(server);
  loop_->deadline = deadline;
  loop_->lost = &lost_;
  loop_->mainloop = pa_threaded_mainloop_new();
  if (loop_->mainloop != nullptr) {
    pa_threaded_mainloop_set_name(loop_->mainloop, "velmora-capture");
    if (pa_threaded_mainloop_start(loop_->mainloop) < 0) {
      pa_threaded_mainloop_free(loop_->mainloop);
      loop_->mainloop = nullptr;
    }
  }
}

PulseCapture::~PulseCapture() {
  if (loop_->mainloop == nullptr) {
    return;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  loop_->DropStream();
  loop_->DropContext();
  // The lock must be free before the stop, which waits for the loop's thread to end.
  pa_threaded_mainloop_unlock(loop_->mainloop);
  pa_threaded_mainloop_stop(loop_->mainloop);
  pa_threaded_mainloop_free(loop_->mainloop);
}

CaptureAvailability PulseCapture::Query() {
  CaptureAvailability result;
  if (loop_->mainloop == nullptr) {
    result.problem = CaptureProblem::Failed;
    result.detail = "libpulse could not start its main loop";
    return result;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  result.problem = loop_->Connect(result.detail);
  if (result.problem == CaptureProblem::None) {
    struct Listing {
      Loop* loop;
      CaptureAvailability* result;
      bool finished;
    } listing{loop_.get(), &result, false};
    const bool listed = loop_->Run(
        [&] {
          return pa_context_get_source_info_list(
              loop_->context,
              [](pa_context*, const pa_source_info* info, int eol, void* data) {
                auto* l = static_cast<Listing*>(data);
                // A non-zero `eol` marks the end of the list or an error, and `info` then
                // describes no source, so this is tested before `info` is read.
                if (eol != 0) {
                  l->finished = true;
                  pa_threaded_mainloop_signal(l->loop->mainloop, 0);
                  return;
                }
                l->result->sources.push_back(
                    {info->name, info->description != nullptr ? info->description : info->name,
                     info->monitor_of_sink != PA_INVALID_INDEX});
              },
              &listing);
        },
        listing.finished);
    Listing server{loop_.get(), &result, false};
    // The default source is asked for only after the list has arrived; if either request fails,
    // the result is NoServer with no sources.
    const bool answered =
        listed && loop_->Run(
                      [&] {
                        return pa_context_get_server_info(
                            loop_->context,
                            [](pa_context*, const pa_server_info* info, void* data) {
                              auto* l = static_cast<Listing*>(data);
                              if (info != nullptr && info->default_source_name != nullptr) {
                                l->result->defaultSource = info->default_source_name;
                              }
                              l->finished = true;
                              pa_threaded_mainloop_signal(l->loop->mainloop, 0);
                            },
                            &server);
                      },
                      server.finished);
    if (!answered) {
      result.problem = CaptureProblem::NoServer;
      result.detail = "the sound server did not list its sources";
      result.sources.clear();
    } else if (ChooseInput(result).empty()) {
      result.problem = CaptureProblem::NoSource;
    }
  }
  pa_threaded_mainloop_unlock(loop_->mainloop);
  return result;
}

// Replaces any recording under way, even if the new one then fails. An empty `source` lets the
// server pick its default. Blocks may reach the consumer before this returns.
CaptureProblem PulseCapture::Start(const std::string& source, unsigned sampleRate,
                                   Consumer consumer, std::string* detail) {
  std::string ignored;
  std::string& why = detail != nullptr ? *detail : ignored;
  if (loop_->mainloop == nullptr) {
    why = "libpulse could not start its main loop";
    return CaptureProblem::Failed;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  loop_->DropStream();
  lost_.store(false, std::memory_order_release);
  CaptureProblem problem = loop_->Connect(why);
  if (problem == CaptureProblem::None) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, sampleRate, 1};
    loop_->stream = pa_stream_new(loop_->context, "Velmora listening", &format, nullptr);
    if (loop_->stream == nullptr) {
      const int error = pa_context_errno(loop_->context);
      why = pa_strerror(error);
      problem = CaptureProblem::Failed;
    }
  }
  if (problem == CaptureProblem::None) {
    // Stored only once a stream exists, since DropStream returns early without one and would leave
    // the consumer in place.
    loop_->consumer = std::move(consumer);
    pa_stream_set_read_callback(loop_->stream, &Loop::Read, loop_.get());
    pa_stream_set_state_callback(
        loop_->stream,
        [](pa_stream* s, void* self) {
          auto* loop = static_cast<Loop*>(self);
          if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) {
            loop->lost->store(true, std::memory_order_release);
          }
          pa_threaded_mainloop_signal(loop->mainloop, 0);
        },
        loop_.get());
    // Blocks of about 12 ms: a reading every hop, without waking the loop for every few samples.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // 512 samples of 4 bytes make 2048 bytes; at 44100 Hz that is 512 / 44100 = 11.6 ms. The
    // fields set to -1 are left to the server.
    attr.fragsize = static_cast<std::uint32_t>(512 * sizeof(float));
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    // PA_STREAM_ADJUST_LATENCY asks the server to fit the source's latency to `fragsize`; without
    // it, blocks could come in the larger steps of the device.
    if (pa_stream_connect_record(loop_->stream, source.empty() ? nullptr : source.c_str(), &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
      why = pa_strerror(pa_context_errno(loop_->context));
      problem = ProblemOf(pa_context_errno(loop_->context));
    } else if (!loop_->WaitFor([this] {
                 const pa_stream_state_t state = pa_stream_get_state(loop_->stream);
                 return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
               })) {
      why = "the sound server did not open the recording";
      problem = CaptureProblem::NoServer;
    } else if (pa_stream_get_state(loop_->stream) != PA_STREAM_READY) {
      // Read before DropStream below, whose own libpulse calls may replace the context's error.
      const int error = pa_context_errno(loop_->context);
      why = pa_strerror(error);
      problem = ProblemOf(error);
    }
    if (problem != CaptureProblem::None) {
      loop_->DropStream();
    }
  }
  // A stream that failed to open has set the flag through the state callback, but the return value
  // already reports that. After success no loss is wiped out: the lock has been held since the
  // stream was seen to be ready.
  lost_.store(false, std::memory_order_release);
  pa_threaded_mainloop_unlock(loop_->mainloop);
  return problem;
}

// Once this returns the consumer is not called again, as the lock keeps Read out while the stream
// goes. It must not be called from the consumer: libpulse forbids taking this lock on the loop's
// thread. The connection stays for the next Start or Query.
void PulseCapture::Stop() {
  if (loop_->mainloop == nullptr) {
    return;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  loop_->DropStream();
  pa_threaded_mainloop_unlock(loop_->mainloop);
}

bool PulseCapture::Recording() const {
  if (loop_->mainloop == nullptr) {
    return false;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  // A stream that was lost still counts, because the state callback sets only the flag and leaves
  // the pointer until DropStream.
  const bool recording = loop_->stream != nullptr;
  pa_threaded_mainloop_unlock(loop_->mainloop);
  return recording;
}

std::string PulseCapture::SourceName() const {
  std::string name;
  if (loop_->mainloop == nullptr) {
    return name;
  }
  pa_threaded_mainloop_lock(loop_->mainloop);
  if (loop_->stream != nullptr) {
    // Gives the source the server really connected, also when Start was passed an empty name. The
    // text belongs to libpulse, so it is copied while the lock is held.
    if (const char* device = pa_stream_get_device_name(loop_->stream); device != nullptr) {
      name = device;
    }
  }
  pa_threaded_mainloop_unlock(loop_->mainloop);
  return name;
}

}  // namespace velmora
