// What the chord chart tool prints: a line of JSON, or a chord and its diagram for people.
#pragma once

#include <string>

#include "core/ChordEngine.h"

namespace velmora::chart {

std::string JsonLine(const ChordEngine& engine);
std::string TextChart(const ChordEngine& engine);

}  // namespace velmora::chart
