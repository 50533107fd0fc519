/*
 * Two scoped routes install plain callbacks in process-wide log tables, one in FluidSynth's and
 * one in glib's. Each passes the address of its DiagnosticsLog as the callback's data, and the
 * callback casts it back and adds one line of source, level and text. The log must therefore
 * outlive the route, whose destructor takes the callbacks out again.
 */
#include "FluidLogRoute.h"

#include <fluidsynth.h>
#include <glib.h>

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

// A null message is logged as empty text, since a std::string cannot be built from null.
void AddToLog(int level, const char* message, void* data) {
  auto* log = static_cast<DiagnosticsLog*>(data);
  log->Add(std::string("FluidSynth ") + LevelName(level) + ": " + (message ? message : ""));
}

// Debug lines are many and say nothing a user could act on.
constexpr int kRoutedLevels[] = {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO};

// The domains glib is asked about: libinstpatch's checks are made without a domain of their own.
constexpr std::array<const char*, 2> kInstPatchDomains = {nullptr, "libInstPatch"};

// Bits are tested, not the whole value compared, because flags can ride along: an error marked
// fatal arrives as 4 | 2 = 6 and still gives "error".
const char* GlibLevelName(GLogLevelFlags level) {
  if ((level & G_LOG_LEVEL_ERROR) != 0) {
    return "error";
  }
  if ((level & G_LOG_LEVEL_CRITICAL) != 0) {
    return "critical";
  }
  if ((level & G_LOG_LEVEL_WARNING) != 0) {
    return "warning";
  }
  return "info";
}

void AddGlibToLog(const gchar* /*domain*/, GLogLevelFlags level, const gchar* message,
                  gpointer data) {
  auto* log = static_cast<DiagnosticsLog*>(data);
  log->Add(std::string("libinstpatch ") + GlibLevelName(level) + ": " + (message ? message : ""));
}

}  // namespace

FluidLogRoute::FluidLogRoute(DiagnosticsLog& log) {
  for (int level : kRoutedLevels) {
    fluid_set_log_function(level, AddToLog, &log);
  }
  // With no function set, FluidSynth drops debug lines; left alone, its default handler would keep
  // them.
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

FluidLogRoute::~FluidLogRoute() {
  for (int level : kRoutedLevels) {
    // FLUID_DBG needs no call here, as the constructor already switched it off.
    fluid_set_log_function(level, nullptr, nullptr);
  }
}

// The fatal and recursion flags belong in the mask because glib picks a handler only if it covers
// every bit of the message's level.
InstPatchLogRoute::InstPatchLogRoute(DiagnosticsLog& log) {
  // Debug and info lines stay where glib sends them (nowhere, unless G_MESSAGES_DEBUG asks).
  constexpr auto kLevels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                  G_LOG_LEVEL_MESSAGE | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
  for (std::size_t i = 0; i < kInstPatchDomains.size(); ++i) {
    handlers_.at(i) = g_log_set_handler(kInstPatchDomains.at(i), kLevels, AddGlibToLog, &log);
  }
}

InstPatchLogRoute::~InstPatchLogRoute() {
  for (std::size_t i = 0; i < kInstPatchDomains.size(); ++i) {
    // glib looks an id up within its domain, so both arrays must keep the same order.
    g_log_remove_handler(kInstPatchDomains.at(i), handlers_.at(i));
  }
}

}  // namespace velmora
