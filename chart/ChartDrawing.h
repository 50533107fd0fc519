// The chart tool's drawings: chord diagrams as SVG or PNG and chord sheets as PDF,
// drawn by the program's own diagram code. Only these start Qt, on the offscreen
// platform, so they need no display and the text and JSON charts need no Qt at all.
#pragma once

#include <cstdint>
#include <ostream>

#include "ChartOptions.h"
#include "core/ChordEngine.h"

namespace velmora::chart {

// The board's fingering into --svg and --png; 0, or 1 with a message on `err`.
int DrawBoard(const Options& options, const ChordEngine& engine, std::ostream& err);

// --name's frets, named with what they play, into --svg and --png.
int DrawFrets(const Options& options, const PerString<std::uint8_t>& frets, std::ostream& err);

// --sheet's chords into --pdf. A symbol that cannot be read (or played) is named
// on `err`, the rest are laid out, and the status is then 1.
int DrawSheet(const Options& options, std::ostream& err);

}  // namespace velmora::chart
