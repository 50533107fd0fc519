// A rule the random use found broken.
#pragma once

#include <string>

namespace velmora::random_use {

// A broken rule: a short name for the rule, so that shrinking can keep to the
// same fault, and what was seen.
struct Failure {
  std::string check;
  std::string detail;
};

}  // namespace velmora::random_use
