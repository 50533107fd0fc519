/*
 * Makes a trial connection to the PulseAudio server and reports whether it became ready, failed or
 * stayed silent until the deadline. The calling thread drives libpulse's plain main loop itself,
 * one step at a time, and looks at the context's state and the time left between steps. No
 * callback is registered and no thread is started here, so the loop and the context live and end
 * within one call.
 */
#include "PulseServerProbe.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace velmora {

namespace {

struct MainloopDeleter {
  void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};

struct ContextDeleter {
  void operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};

}  // namespace

PulseServerProbe ProbePulseServer(const std::string& server, std::chrono::milliseconds deadline) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + deadline;
  PulseServerProbe probe;
  probe.server = server;

  // The context is declared after its main loop, so that it goes first.
  const std::unique_ptr<pa_mainloop, MainloopDeleter> loop(pa_mainloop_new());
  if (!loop) {
    probe.reason = "libpulse could not create a main loop";
    return probe;
  }
  const std::unique_ptr<pa_context, ContextDeleter> context(
      pa_context_new(pa_mainloop_get_api(loop.get()), "Velmora"));
  if (!context) {
    probe.reason = "libpulse could not create a context";
    return probe;
  }
  // Reads the context's last error, so it may only be used while the context is alive.
  const auto refused = [&probe, &context] {
    probe.answer = PulseServerAnswer::Refused;
    probe.reason = pa_strerror(pa_context_errno(context.get()));
  };

  if (pa_context_connect(context.get(), server.empty() ? nullptr : server.c_str(),
                         PA_CONTEXT_NOFLAGS, nullptr) < 0) {
    refused();
  } else {
    for (;;) {
      const pa_context_state_t state = pa_context_get_state(context.get());
      if (state == PA_CONTEXT_READY) {
        probe.answer = PulseServerAnswer::Ready;
        break;
      }
      if (!PA_CONTEXT_IS_GOOD(state)) {
        refused();
        break;
      }
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now());
      // Tested after the state, so a handshake that has just finished still counts as Ready. A
      // deadline of zero gives Silent without a single step of the loop.
      if (left.count() <= 0) {
        probe.answer = PulseServerAnswer::Silent;
        break;
      }
      // One step of the loop, its poll cut off at the deadline: the connection's own
      // timer would only fire after libpulse's 30 s.
      const auto timeoutUs =
          std::min<std::chrono::microseconds::rep>(left.count(), std::numeric_limits<int>::max());
      // The timeout is an int of microseconds, about 35 minutes at most; a longer wait simply goes
      // round again.
      if (pa_mainloop_prepare(loop.get(), static_cast<int>(timeoutUs)) < 0 ||
          pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0) {
        refused();
        break;
      }
    }
  }
  // Done for every outcome once a connect was attempted; on null the probe keeps the name the
  // caller gave.
  if (const char* tried = pa_context_get_server(context.get()); tried != nullptr) {
    probe.server = tried;
  }
  return probe;
}

}  // namespace velmora
