#include "LoopWait.h"

#include <pulse/context.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>

namespace velmora {

bool WaitOnLoop(pa_threaded_mainloop* loop, pa_context* context, const std::function<bool()>& done,
                std::chrono::steady_clock::time_point deadline) {
  if (done()) {
    return true;
  }
  // Touched by the timer on the loop's thread, with the lock held; the timer is freed before
  // this frame goes.
  struct Wake {
    pa_threaded_mainloop* loop;
    bool timedOut = false;
  } wake{loop};
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
      deadline - std::chrono::steady_clock::now());
  pa_time_event* timer = pa_context_rttime_new(
      context, pa_rtclock_now() + static_cast<pa_usec_t>(std::max<long long>(left.count(), 0)),
      [](pa_mainloop_api* /*api*/, pa_time_event* /*event*/, const struct timeval* /*tv*/,
         void* self) {
        auto* woken = static_cast<Wake*>(self);
        woken->timedOut = true;
        pa_threaded_mainloop_signal(woken->loop, 0);
      },
      &wake);
  while (!done() && !wake.timedOut) {
    pa_threaded_mainloop_wait(loop);
  }
  if (timer != nullptr) {
    pa_threaded_mainloop_get_api(loop)->time_free(timer);
  }
  return done();
}

}  // namespace velmora
