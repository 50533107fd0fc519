// The kinds of number the numeric edit accepts and the two directions of a step.
#pragma once

#include <bitset>

namespace velmora {

// Which characters may be typed. The order is fixed: forms store it as 0..3.
enum class TFilter { fltNatural, fltInteger, fltPositivReal, fltReal };

// The arrow that made a step: bt_Next steps up, bt_Prev steps down.
enum class TENQXBtnType { bt_Next, bt_Prev };

// One bit per one-byte character code; Unicode characters above 255 are never allowed.
using TCharSet = std::bitset<256>;

// The characters a filter lets through: backspace (8), "+", the digits, and "-" for the
// signed kinds, "," and "." for the real ones.
[[nodiscard]] TCharSet AllowedCharsFor(TFilter filter);

}  // namespace velmora
