#include "FluidLogRoute.h"

#include <fluidsynth.h>

#include <string>

namespace velmora {

namespace {

const char* LevelName(int level) {
  switch (level) {
    case FLUID_PANIC:
      return "panic";
    case FLUID_ERR:
      return "error";
    case FLUID_WARN:
      return "warning";
    case FLUID_INFO:
      return "info";
    default:
      return "debug";
  }
}

void AddToLog(int level, const char* message, void* data) {
  auto* log = static_cast<DiagnosticsLog*>(data);
  log->Add(std::string("FluidSynth ") + LevelName(level) + ": " + (message ? message : ""));
}

// Debug lines are many and say nothing a user could act on.
constexpr int kRoutedLevels[] = {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO};

}  // namespace

FluidLogRoute::FluidLogRoute(DiagnosticsLog& log) {
  for (int level : kRoutedLevels) {
    fluid_set_log_function(level, AddToLog, &log);
  }
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

FluidLogRoute::~FluidLogRoute() {
  for (int level : kRoutedLevels) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

}  // namespace velmora
