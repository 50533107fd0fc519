// What the chord chart tool prints: a line of JSON, or a chord and its diagram for people.
#pragma once

#include <string>

#include "core/ChordEngine.h"

namespace velmora::chart {

std::string JsonLine(const ChordEngine& engine);
std::string TextChart(const ChordEngine& engine);

// A typed fingering (strings 1..stringCount at `stringFret`) and the names of what it plays.
std::string FingeringJson(int stringCount, const PerString<std::uint8_t>& stringFret, SiLetter si);
std::string FingeringText(std::string_view typed, int stringCount,
                          const PerString<std::uint8_t>& stringFret, SiLetter si);

}  // namespace velmora::chart
