// What the chord chart tool prints: a line of JSON, or a chord and its diagram for people.
#pragma once

#include <cstddef>
#include <string>

#include "core/ChordEngine.h"

namespace velmora::chart {

std::string JsonLine(const ChordEngine& engine);
std::string TextChart(const ChordEngine& engine);

// A typed fingering (strings 1..stringCount at `stringFret`) and the names of what it plays.
std::string FingeringJson(int stringCount, const PerString<std::uint8_t>& stringFret, SiLetter si);
std::string FingeringText(std::string_view typed, int stringCount,
                          const PerString<std::uint8_t>& stringFret, SiLetter si);
// Voicing `rank` (from 0) of the engine's list as one line of JSON.
std::string VoicingJsonLine(const ChordEngine& engine, std::size_t rank);
// The chord and the first `count` voicings of its list, each with its diagram.
std::string VoicingTextChart(const ChordEngine& engine, std::size_t count);

}  // namespace velmora::chart
