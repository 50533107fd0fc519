// A chord engine driven the way a person drives the window.
#pragma once

#include <string>

#include "ChartOptions.h"
#include "core/ChordEngine.h"

namespace velmora::chart {

// The engine as it stands after start-up (До major computed) and the choice of `chord`.
ChordEngine StartWithChord(const Options& options, const ChordSelection& chord);

// Applies one action as a click on the window would; a click on a control that is
// hidden or disabled there is ignored. Returns an error for a control that does not
// exist on the board as it is now (string 7 of a six-string guitar, fret 8 of five).
std::string Apply(ChordEngine& engine, const Action& action);

}  // namespace velmora::chart
