// Waiting on a libpulse threaded main loop for something the server does, with a deadline of
// our own: libpulse's connection timeout would come only after 30 s.
#pragma once

#include <chrono>
#include <functional>

struct pa_context;
struct pa_threaded_mainloop;

namespace velmora {

// Waits on `loop`, whose lock the caller holds, until `done` holds or `deadline` passes; a timer
// of `context` on the loop's monotonic clock wakes the wait at the deadline. Returns done().
bool WaitOnLoop(pa_threaded_mainloop* loop, pa_context* context, const std::function<bool()>& done,
                std::chrono::steady_clock::time_point deadline);

}  // namespace velmora
