// Replaying a recorded sequence on a fresh window, and cutting a failing one down
// to a short sequence that still breaks the same rule (delta debugging).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "UserAction.h"
#include "WindowChecks.h"
#include "settings/SettingsStore.h"

namespace velmora::random_use {

struct Outcome {
  std::optional<Failure> failure;
  // How many actions the failure needed: the failing action and all before it;
  // the whole list when the failure came at the close.
  std::size_t needed = 0;
};

// Starts the program from `start`, performs the actions, closes the window.
[[nodiscard]] Outcome Replay(const Settings& start, const std::vector<UserAction>& actions);

struct ShrinkResult {
  std::vector<UserAction> actions;
  Failure failure;          // as the shortest sequence shows it
  bool reproduced = false;  // the full sequence failed again on a fresh window
  // No single action, nor (in a short list) any two, can be left out; false when time ran out.
  bool minimal = false;
  int replays = 0;
};

// Keeps to failures of the same rule as `seen`; gives up refining after `budget`.
[[nodiscard]] ShrinkResult Shrink(const Settings& start, const std::vector<UserAction>& actions,
                                  const Failure& seen, std::chrono::seconds budget);

}  // namespace velmora::random_use
