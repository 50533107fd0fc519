// Real-time scheduling for one thread of the program: asked for, never required.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmora {

struct RealtimeGrant {
  bool granted = false;
  // How it was granted ("SCHED_FIFO 20") or why not, for the diagnostics.
  std::string how;
};

// Makes the thread `thread` (a kernel thread id of this process) SCHED_FIFO at `priority`, or
// the highest priority below it that is allowed: directly where the process may (root, or an
// rtprio limit such as the audio group's), otherwise through rtkit, the desktop's real-time
// broker on the system bus. Blocks for at most half a second (a bus that does not answer).
RealtimeGrant MakeThreadRealtime(pid_t thread, int priority);

}  // namespace velmora
