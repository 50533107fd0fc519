// A thread-safe list of diagnostic lines an output collects for the program to show.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace velmora {

class DiagnosticsLog {
 public:
  // Only the latest lines are kept, so a synthesiser that keeps warning cannot grow it forever.
  static constexpr std::size_t kMaxLines = 200;

  void Add(std::string line);
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
};

}  // namespace velmora
