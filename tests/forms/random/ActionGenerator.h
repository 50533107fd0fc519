// Chooses what a restless user does next: mostly chords and fingering, now and
// then a menu, a dialog or a burst of sound. One seed gives one sequence, on any
// compiler: the choices use the standard engine's raw numbers only.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "UserAction.h"
#include "settings/SettingsStore.h"

namespace velmora::random_use {

class Session;

class ActionGenerator {
 public:
  explicit ActionGenerator(std::uint64_t seed) : rng_(seed) {}

  // The stored settings the program starts from; automatic sound is off, the
  // sequence switches it on now and then.
  [[nodiscard]] Settings StartSettings();
  // The next action, among those a person could take in the window as it is now.
  [[nodiscard]] UserAction Next(const Session& session);
  // The last steps before the window is closed: often a chord set sounding, so
  // that the close meets a playback under way.
  [[nodiscard]] std::vector<UserAction> Ending();

 private:
  [[nodiscard]] std::uint64_t Below(std::uint64_t n) { return rng_() % n; }
  [[nodiscard]] bool Chance(double p) { return Uniform() < p; }
  [[nodiscard]] double Uniform() {
    return static_cast<double>(rng_() >> 11U) * (1.0 / 9007199254740992.0);
  }
  template <typename C>
  [[nodiscard]] const auto& Pick(const C& items) {
    return items[Below(items.size())];
  }

  [[nodiscard]] DialogSteps RandomDialog();
  [[nodiscard]] AboutSteps RandomAbout();
  [[nodiscard]] FieldKey RandomKey();

  std::mt19937_64 rng_;
};

}  // namespace velmora::random_use
