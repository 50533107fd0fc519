// The text form of one settings key on disk. Every value keeps the type it was
// stored with, so a number written by hand where a text belongs is still seen as
// a number and refused by whoever reads it:
//
//   ; comment
//   [HKEY_CURRENT_USER\SOFTWARE\Tarvenik\Velmora]
//   @=sz:"Velmora"                 the key's unnamed default value
//   "LadCount"=dword:0000000a      a 32-bit number, exactly eight hex digits
//   "Si"=sz:"H"                    a text; \\ \" \n \r \t and \xHH escape
//
// A name may also stand bare (LadCount=...), as people tend to write it by hand.
// Data of any other shape ("hex:01,02", "dword:5", an unclosed text) is kept
// as it stands, as a value of another type, so that saving other values never
// loses it. Lines that are not values at all (comments, key headers, binary
// junk, control characters, a line without '=') are skipped and not written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class KeyValueType { DWord, String, Other };

struct KeyValue {
  std::string name;  // empty: the key's unnamed default value
  KeyValueType type = KeyValueType::Other;
  std::uint32_t dword = 0;  // DWord only
  std::string text;         // String: the text itself; Other: the data as it stood after '='

  friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

// Value names compare as in the registry: ASCII letters without regard to case.
[[nodiscard]] bool SameValueName(std::string_view a, std::string_view b);

// The values in the order of their first line. A name given twice keeps the
// place of its first line and the data of its last, as if written in turn.
[[nodiscard]] std::vector<KeyValue> ParseKeyFile(std::string_view content);

// The whole file for the key `keyPath` (relative to the current user's root).
[[nodiscard]] std::string FormatKeyFile(std::string_view keyPath,
                                        const std::vector<KeyValue>& values);

}  // namespace velmora
