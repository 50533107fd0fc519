// The play sequence of a fingering: what the playback worker sends, event by event.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Tuning.h"

namespace velmora {

// One byte per event: 0 a pause, 1 a reset of the output, 2..255 a MIDI key.
using PlaySequence = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kPauseEvent = 0;
inline constexpr std::uint8_t kResetEvent = 1;

// Strings by number, "-" a pause, "!" a reset: the lowest string first.
inline constexpr std::string_view ArpeggioPattern = "7-6-5-4-3-2-1";
// The length of one pause of an arpeggio, in milliseconds.
inline constexpr int NoteDelay = 100;

// Pluck: every sounding string at once, the lowest first. Arpeggio: the
// pattern's strings one pause apart, with one pause trimmed at each end.
PlaySequence BuildPlaySequence(int stringCount, const PerString<std::uint8_t>& stringFret,
                               bool arpeggioMode, std::string_view pattern = ArpeggioPattern);

}  // namespace velmora
