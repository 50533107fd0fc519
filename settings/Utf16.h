// UTF-16, the encoding a registry export tool writes its files in, to and from
// the UTF-8 the rest of the program reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The 16-bit unit at byte `at` of `bytes` (which has at least at + 2 bytes).
[[nodiscard]] char16_t Utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian);

// What UTF-16 `bytes` read as; a unit that is no character (half a surrogate
// pair, an odd byte at the end) reads as the replacement character U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// `text` in UTF-16, without a byte-order mark; a byte that starts no
// well-formed UTF-8 character is written as U+FFFD.
[[nodiscard]] std::string Utf8ToUtf16(std::string_view text, bool bigEndian);

}  // namespace velmora
