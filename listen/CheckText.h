// The chord check's verdict in words, as the main window shows it and the chart tool prints it.
#pragma once

#include <string>
#include <string_view>

#include "ChordCheck.h"

namespace velmora::listen {

// "Струна 2: не слышно До; Струна 5 звучит, хотя заглушена", or that all is well, or that no
// strum was heard. Strings are named from string 1.
std::string VerdictText(const ChordCheckResult& result, int stringCount);

// "ok", "missing", "wrong" or "muted".
std::string_view HearingName(StringHearing hearing);

}  // namespace velmora::listen
