// A fingering as guitarists write it: the frets from the lowest-pitched string to
// string 1, "x" for a muted string; together when every fret has one digit
// ("x32010"), else separated by commas ("x,10,12,12,11,10").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Tuning.h"

namespace velmora {

// The highest fret a typed fingering may name.
inline constexpr int kHighestTypedFret = 24;

struct ParsedFingering {
  PerString<std::uint8_t> StringFret{};  // strings 1..stringCount: 0..24 or MutedFret
  std::string error;                     // one line naming what is wrong; empty when read
};

ParsedFingering ParseFingering(std::string_view text, int stringCount);

}  // namespace velmora
