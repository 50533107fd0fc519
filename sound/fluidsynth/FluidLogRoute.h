// Sends FluidSynth's log into a diagnostics list instead of the terminal.
#pragma once

#include "sound/DiagnosticsLog.h"

namespace velmora {

// FluidSynth keeps one log configuration for the whole process, not one per synthesiser.
// A route points it at one list for as long as the route lives; when it ends the log is
// switched off (not back to the terminal), so no line ever reaches a list that is gone.
// With two routes alive at once the later one receives the lines.
class FluidLogRoute {
 public:
  explicit FluidLogRoute(DiagnosticsLog& log);
  FluidLogRoute(const FluidLogRoute&) = delete;
  FluidLogRoute& operator=(const FluidLogRoute&) = delete;
  ~FluidLogRoute();
};

}  // namespace velmora
