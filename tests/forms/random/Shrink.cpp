/*
 * Replays a list of user actions on a new Session and, when it fails, searches for a shorter list
 * that fails the same check. Shrink first confirms the failure, then leaves out ever smaller
 * chunks, then pairs, with Replay judging each candidate. `current` holds the shortest failing
 * list so far and is replaced only by the `fails` lambda. The deadline is read between replays, so
 * one under way is finished.
 */
#include "Shrink.h"

#include <algorithm>

#include "RandomSession.h"

namespace velmora::random_use {

namespace {

// Up to this length every pair of actions is tried too.
constexpr std::size_t kPairwiseLimit = 40;

}  // namespace

// A failure in Start leaves `needed` at 0, as no action was involved; a failure in the third
// action gives 3.
Outcome Replay(const Settings& start, const std::vector<UserAction>& actions) {
  Outcome outcome;
  Session session(start);
  outcome.failure = session.Start();
  if (outcome.failure) {
    return outcome;
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    outcome.failure = session.Perform(actions[i]);
    if (outcome.failure) {
      outcome.needed = i + 1;
      return outcome;
    }
  }
  outcome.failure = session.Finish();
  outcome.needed = actions.size();
  return outcome;
}

ShrinkResult Shrink(const Settings& start, const std::vector<UserAction>& actions,
                    const Failure& seen, std::chrono::seconds budget) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + budget;
  ShrinkResult result;
  result.actions = actions;
  result.failure = seen;

  // A candidate counts when it breaks the same rule; what follows its failing
  // action is dropped at once, since it played no part.
  std::vector<UserAction> current;
  // Only `check` is compared; the detail may differ from one replay to the next.
  const auto fails = [&](const std::vector<UserAction>& candidate) {
    ++result.replays;
    const Outcome outcome = Replay(start, candidate);
    if (!outcome.failure || outcome.failure->check != seen.check) {
      return false;
    }
    current.assign(candidate.begin(),
                   candidate.begin() + static_cast<std::ptrdiff_t>(outcome.needed));
    result.failure = *outcome.failure;
    return true;
  };

  // When the failure does not repeat, the caller gets back the full list and the failure it passed
  // in.
  if (!fails(actions)) {
    return result;
  }
  result.reproduced = true;

  std::size_t parts = 2;
  while (!current.empty() && Clock::now() < deadline) {
    const std::size_t size = current.size();
    parts = std::min(parts, size);
    // Rounded up: 10 actions in 4 parts give chunks of 3, 3, 3 and 1.
    const std::size_t chunk = (size + parts - 1) / parts;
    bool reduced = false;
    // A copy, because a successful fails() overwrites `current`.
    const std::vector<UserAction> base = current;
    for (std::size_t from = 0; from < size && Clock::now() < deadline; from += chunk) {
      std::vector<UserAction> candidate(base.begin(),
                                        base.begin() + static_cast<std::ptrdiff_t>(from));
      candidate.insert(candidate.end(),
                       base.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, size)),
                       base.end());
      if (fails(candidate)) {
        parts = std::max<std::size_t>(parts - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      // Here each chunk was one action, so every single removal was tried, unless time ran out.
      if (parts >= size) {
        result.minimal = Clock::now() < deadline;
        break;
      }
      parts = std::min(size, parts * 2);
    }
  }
  // Steps that cancel each other (a switch flipped twice) go only in pairs.
  if (result.minimal && current.size() <= kPairwiseLimit) {
    bool reduced = true;
    while (reduced && Clock::now() < deadline) {
      reduced = false;
      const std::vector<UserAction> base = current;
      for (std::size_t i = 0; i < base.size() && !reduced && Clock::now() < deadline; ++i) {
        for (std::size_t j = i + 1; j < base.size() && !reduced && Clock::now() < deadline; ++j) {
          std::vector<UserAction> candidate;
          for (std::size_t k = 0; k < base.size(); ++k) {
            if (k != i && k != j) {
              candidate.push_back(base[k]);
            }
          }
          reduced = fails(candidate);
        }
      }
    }
    // Holds only when the last round tried all pairs in vain.
    result.minimal = !reduced && Clock::now() < deadline;
  }
  if (current.empty()) {
    result.minimal = true;
  }
  result.actions = current;
  return result;
}

}  // namespace velmora::random_use
