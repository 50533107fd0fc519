// The help document as the tests read it: the whole file the build names VELMORA_HELP_FILE.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace velmora::testing {

inline std::string HelpText() {
  std::ifstream file(VELMORA_HELP_FILE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace velmora::testing
