// The chord symbol: the tonic's letter and the suffix written after it.
#pragma once

#include <string>
#include <string_view>

#include "ChordFormulas.h"

namespace velmora {

// The suffix label's caption: the sharp mark, the quality and extension marks,
// and a closing blank. It depends on the selection alone, never on the fingering.
std::string ChordSymbolSuffix(const ChordSelection& selection);

}  // namespace velmora
