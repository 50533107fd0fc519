// The text form of one settings key on disk. Every value keeps the type it was
// stored with, so a number written by hand where a text belongs is still seen as
// a number and refused by whoever reads it:
//
//   ; comment
//   [HKEY_CURRENT_USER\SOFTWARE\Tarvenik\Velmora]
//   @=sz:"Velmora"                 the key's unnamed default value
//   "LadCount"=dword:0000000a      a 32-bit number, exactly eight hex digits
//   "Si"=sz:"H"                    a text; \\ \" \n \r \t and \xHH escape
//   "Si"="H"                       a text as a registry export tool writes it
//
// A name may also stand bare (LadCount=...), as people tend to write it by hand.
// Data of any other shape ("hex:01,02", "dword:5", an unclosed text) is kept
// as it stands, as a value of another type, so that saving other values never
// loses it. Lines that are not values at all (comments, key headers, binary
// junk, control characters, a line without '=') hold no value; a save keeps
// them, and every value line it does not write, byte for byte in its place.
#pragma once

#include <cstdint>
#include <optional>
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

// A key file as it stands on disk, line by line, so that a save changes only
// the lines of the values it stores. Files in UTF-8, with or without a
// byte-order mark, and in UTF-16 with its mark, as a registry export tool
// writes them, are read, and written back in the same encoding and line ends.
class KeyFileDocument {
 public:
  // No lines: written out, the file starts with a comment and the key's header.
  KeyFileDocument() = default;
  [[nodiscard]] static KeyFileDocument Parse(std::string_view content);

  // The value of `name`, with the data of the last line that names it; null
  // when no line does.
  [[nodiscard]] const KeyValue* Find(std::string_view name) const;
  // The values in the order of their first line. A name given twice keeps the
  // place of its first line and the data of its last, as if written in turn.
  [[nodiscard]] std::vector<KeyValue> Values() const;

  // Rewrites the first line of the value's name, in its place and in the form
  // a text had there, and drops the later lines of that name, which would hide
  // the new data. A new name goes on the line after the last value.
  void Set(KeyValue value);

  // The whole file; `keyPath` (relative to the current user's root) names the
  // key in the header that a document without lines starts with.
  [[nodiscard]] std::string Serialize(std::string_view keyPath) const;

 private:
  enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

  struct Line {
    std::string raw;   // the bytes as they stand in the file, without the line break
    std::string text;  // the same in UTF-8, which is what is read
    std::optional<KeyValue> value;
    bool untypedText = false;  // a text written "name"="text"
  };

  [[nodiscard]] std::string Encode(std::string_view utf8) const;
  [[nodiscard]] std::string LineBreak() const;

  Encoding encoding_ = Encoding::Utf8;
  std::string byteOrderMark_;
  std::vector<Line> lines_;
  bool empty_ = true;              // nothing at all was read
  bool endsWithLineBreak_ = true;  // the last line has its line break
  bool windowsLineEnds_ = false;   // new lines end in "\r\n", as the first line does
  bool untypedTexts_ = false;      // new texts are written "name"="text", as an export has them
};

// The values of a file's content: KeyFileDocument::Parse(content).Values().
[[nodiscard]] std::vector<KeyValue> ParseKeyFile(std::string_view content);

// A whole new file for the key `keyPath` holding `values`.
[[nodiscard]] std::string FormatKeyFile(std::string_view keyPath,
                                        const std::vector<KeyValue>& values);

}  // namespace velmora
