// The chord chart tool run as a guitarist or a script runs it, for the tests of several layers.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::testing {

struct ChartRun {
  int status = -1;
  std::vector<std::string> lines;  // stdout and stderr together
};

inline ChartRun RunChart(const std::string& binary, const std::string& args) {
  const std::string command = binary + " " + args + " 2>&1";
  ChartRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) {
    out += buf.data();
  }
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    run.lines.push_back(line);
  }
  return run;
}

}  // namespace velmora::testing
