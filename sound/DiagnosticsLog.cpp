/*
 * Keeps a bounded queue of lines under a mutex: when an addition makes 201, the oldest goes, and
 * readers get a copy.
 */
#include "DiagnosticsLog.h"

namespace velmora {

void DiagnosticsLog::Add(std::string line) {
  const std::scoped_lock lock(lock_);
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) {
    lines_.pop_front();
  }
}

std::vector<std::string> DiagnosticsLog::Lines() const {
  const std::scoped_lock lock(lock_);
  return {lines_.begin(), lines_.end()};
}

void DiagnosticsLog::Clear() {
  const std::scoped_lock lock(lock_);
  lines_.clear();
}

}  // namespace velmora
