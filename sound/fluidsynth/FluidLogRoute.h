// Sends FluidSynth's log, and that of the library it reads DLS files with, into a diagnostics
// list instead of the terminal.
#pragma once

#include <array>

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

// FluidSynth hands every file its own loader refuses to libinstpatch, as a DLS file, and that
// library reports through glib's log, which prints to standard error ("CRITICAL **:
// ipatch_container_init_iter: assertion ... failed" for any damaged SoundFont). While a route
// lives, glib's messages without a domain of their own and those of libInstPatch go to `log`.
// glib's handlers are the process's, so a route is kept only around the loading of a file.
class InstPatchLogRoute {
 public:
  explicit InstPatchLogRoute(DiagnosticsLog& log);
  InstPatchLogRoute(const InstPatchLogRoute&) = delete;
  InstPatchLogRoute& operator=(const InstPatchLogRoute&) = delete;
  ~InstPatchLogRoute();

 private:
  std::array<unsigned, 2> handlers_{};
};

}  // namespace velmora
