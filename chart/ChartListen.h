// The chart tool's ears: the tuner over a recording (--listen) and the chord check of a
// recording's first strum (--check).
#pragma once

#include <ostream>

#include "ChartOptions.h"

namespace velmora::chart {

// Each prints to `out`, or a one-line error to `err`, and returns the exit status: 0, or 2
// when the recording cannot be read or the actions cannot be applied.
int ListenToFile(const Options& options, std::ostream& out, std::ostream& err);
int CheckFile(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace velmora::chart
