/*
 * Reads a key file into lines and writes it back with the lines nobody changed kept byte for byte.
 * Parse recognises the encoding by its byte-order mark, splits the bytes and stores for each line
 * its raw bytes, its UTF-8 text and, where the line reads as name=data, the value. Find and Values
 * look only at lines with a value, the last of several equal names winning. Set formats one line
 * and encodes it like the rest of the file, and Serialize joins the raw bytes again.
 */
#include "settings/KeyFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "settings/Utf16.h"

namespace velmora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kDWordPrefix = "dword:";
constexpr std::string_view kStringPrefix = "sz:";
constexpr std::size_t kDWordDigits = 8;

constexpr char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameValueName(text.substr(0, prefix.size()), prefix);
}

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  const char lower = ToLowerAscii(c);
  if (lower >= 'a' && lower <= 'f') {
    return static_cast<unsigned>(lower - 'a' + 10);
  }
  return std::nullopt;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

// Tabs are allowed between the parts of a line; any other control byte means the
// line is not text a person or this program wrote.
bool HasControlBytes(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

// Reads a quoted text at the start of `s` (which begins with '"') and removes it
// from `s`. No result for an unclosed quote or an unknown escape.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  // On success `s` is left just after the closing quote, so the caller can judge what follows; on
  // failure `s` is unchanged.
  std::string out;
  std::size_t i = 1;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return out;
    }
    if (c != '\\') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) {
      return std::nullopt;
    }
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case '\\':
        out.push_back('\\');
        break;
      case '"':
        out.push_back('"');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      // `i` already stands on the first hex digit, and exactly two are taken: "\x1f" gives 1 * 16
      // + 15 = 31.
      case 'x': {
        if (i + 1 >= s.size()) {
          return std::nullopt;
        }
        const auto high = HexDigit(s[i]);
        const auto low = HexDigit(s[i + 1]);
        if (!high || !low) {
          return std::nullopt;
        }
        out.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> ParseDWord(std::string_view digits) {
  // Demanding exactly eight digits also means the value cannot overflow 32 bits: "0000001f" gives
  // 31, while "1f" is refused.
  if (digits.size() != kDWordDigits) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (char c : digits) {
    const auto digit = HexDigit(c);
    if (!digit) {
      return std::nullopt;
    }
    value = value * 16 + *digit;
  }
  return value;
}

// Takes the name off the front of `rest`, which must not be empty, and leaves the rest for the
// caller to find the '='. "@" yields the empty name, which FormatLine turns back into "@". A bare
// name ends at the first '=', so a name that contains one has to be quoted.
std::optional<std::string> ParseName(std::string_view& rest) {
  if (rest.front() == '@') {
    rest.remove_prefix(1);
    return std::string{};
  }
  if (rest.front() == '"') {
    return TakeQuoted(rest);
  }
  const std::size_t eq = rest.find('=');
  if (eq == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view bare = Trim(rest.substr(0, eq));
  if (bare.empty() || bare.find('"') != std::string_view::npos) {
    return std::nullopt;
  }
  rest.remove_prefix(eq);
  return std::string{bare};
}

struct ParsedLine {
  KeyValue value;
  bool untypedText = false;  // "name"="text"
};

// Starts from type Other holding the whole data and changes that only once the data has been read
// completely. Data that fails, such as "dword:12" with its two digits, therefore keeps its text
// and can be written out again as it was.
ParsedLine ParseData(std::string name, std::string_view data) {
  ParsedLine parsed{{std::move(name), KeyValueType::Other, 0, std::string{data}}};
  KeyValue& value = parsed.value;
  if (StartsWithNoCase(data, kDWordPrefix)) {
    if (const auto number = ParseDWord(data.substr(kDWordPrefix.size()))) {
      value.type = KeyValueType::DWord;
      value.dword = *number;
      value.text.clear();
    }
    return parsed;
  }
  const bool typed = StartsWithNoCase(data, kStringPrefix);
  std::string_view rest = typed ? data.substr(kStringPrefix.size()) : data;
  if (!rest.empty() && rest.front() == '"') {
    // Anything but blanks after the closing quote, as in "a" b, leaves the value as Other.
    if (auto text = TakeQuoted(rest); text && Trim(rest).empty()) {
      value.type = KeyValueType::String;
      value.text = std::move(*text);
      parsed.untypedText = !typed;
    }
  }
  return parsed;
}

std::optional<ParsedLine> ParseLine(std::string_view line) {
  // The carriage return goes first: Trim does not remove it, and HasControlBytes would then reject
  // every line of a file with Windows line ends.
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  line = Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[' ||
      HasControlBytes(line)) {
    return std::nullopt;
  }
  std::string_view rest = line;
  auto name = ParseName(rest);
  if (!name) {
    return std::nullopt;
  }
  rest = Trim(rest);
  if (rest.empty() || rest.front() != '=') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  return ParseData(std::move(*name), Trim(rest));
}

// Writes the escapes that TakeQuoted undoes, so a line break or other control byte in the text
// never splits or spoils the line. Byte 0x1B becomes "\x1b": the high half is 1, the low half 11,
// which is 'b'. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
void AppendQuoted(std::string& out, std::string_view text) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out.push_back('"');
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out.push_back(kHex[byte >> 4U]);
          out.push_back(kHex[byte & 0x0FU]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void AppendDWord(std::string& out, std::uint32_t value) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += kDWordPrefix;
  // From the top four bits down, always eight digits, as ParseDWord demands: 31 becomes
  // "0000001f".
  for (int shift = 28; shift >= 0; shift -= 4) {
    out.push_back(kHex[(value >> static_cast<unsigned>(shift)) & 0x0FU]);
  }
}

// One line as this program writes it, without its line break.
std::string FormatLine(const KeyValue& value, bool untypedText) {
  std::string out;
  if (value.name.empty()) {
    out.push_back('@');
  } else {
    // Names are quoted even when they could stand bare, since one that begins with '#' or holds a
    // '=' would not read back otherwise.
    AppendQuoted(out, value.name);
  }
  out.push_back('=');
  switch (value.type) {
    case KeyValueType::DWord:
      AppendDWord(out, value.dword);
      break;
    case KeyValueType::String:
      if (!untypedText) {
        out += kStringPrefix;
      }
      AppendQuoted(out, value.text);
      break;
    case KeyValueType::Other:
      // Read from one line, so it holds no line break; anything else would be
      // a program error, and a broken line is better than a broken file.
      if (!HasControlBytes(value.text)) {
        out += value.text;
      }
      break;
  }
  return out;
}

constexpr std::string_view kUtf16LittleEndianBom = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianBom = "\xFE\xFF";

// The raw lines of `content` (without its byte-order mark), split after each
// line feed of `unitSize` bytes; the break itself belongs to no line.
std::vector<std::string_view> SplitLines(std::string_view content, std::size_t unitSize,
                                         bool bigEndian, bool& endsWithLineBreak) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  endsWithLineBreak = false;
  // Stepping by whole units keeps a 0x0A byte that is half of another UTF-16 character, such as
  // U+010A, from being taken for a line feed.
  for (std::size_t at = 0; at + unitSize <= content.size(); at += unitSize) {
    const bool lineFeed =
        unitSize == 1 ? content[at] == '\n' : Utf16UnitAt(content, at, bigEndian) == u'\n';
    if (lineFeed) {
      lines.push_back(content.substr(start, at - start));
      start = at + unitSize;
    }
  }
  // What follows the last line feed is a line of its own, including a stray odd byte in UTF-16.
  // "a\nb" gives two lines and no final break, "a\n" gives one line and a final break, and empty
  // content gives neither.
  if (start < content.size()) {
    lines.push_back(content.substr(start));
  } else {
    endsWithLineBreak = !lines.empty();
  }
  return lines;
}

// Registry exports write strings as plain quoted text, so this heading alone makes new strings
// take that form, even if the file holds no string yet.
bool StartsAnExport(std::string_view firstLine) {
  const std::string_view line = Trim(firstLine);
  return line.starts_with("Windows Registry Editor") || line.starts_with("REGEDIT4");
}

}  // namespace

// Only ASCII letters are folded: names that differ in the case of Cyrillic letters are different
// names. Names of different length never match.
bool SameValueName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

KeyFileDocument KeyFileDocument::Parse(std::string_view content) {
  KeyFileDocument document;
  // Taken before the mark is removed, so a file holding just a byte-order mark does not count as
  // empty and gets no heading in Serialize.
  document.empty_ = content.empty();
  std::size_t unitSize = 1;
  if (content.starts_with(kUtf8Bom)) {
    document.byteOrderMark_ = kUtf8Bom;
  } else if (content.starts_with(kUtf16LittleEndianBom)) {
    document.byteOrderMark_ = kUtf16LittleEndianBom;
    document.encoding_ = Encoding::Utf16LittleEndian;
    unitSize = 2;
  } else if (content.starts_with(kUtf16BigEndianBom)) {
    document.byteOrderMark_ = kUtf16BigEndianBom;
    document.encoding_ = Encoding::Utf16BigEndian;
    unitSize = 2;
  }
  content.remove_prefix(document.byteOrderMark_.size());
  const bool bigEndian = document.encoding_ == Encoding::Utf16BigEndian;

  for (const std::string_view raw :
       SplitLines(content, unitSize, bigEndian, document.endsWithLineBreak_)) {
    Line line;
    line.raw = raw;
    line.text = unitSize == 1 ? std::string{raw} : Utf16ToUtf8(raw, bigEndian);
    if (auto parsed = ParseLine(line.text)) {
      line.value = std::move(parsed->value);
      line.untypedText = parsed->untypedText;
      document.untypedTexts_ = document.untypedTexts_ || parsed->untypedText;
    }
    document.lines_.push_back(std::move(line));
  }
  if (!document.lines_.empty()) {
    const std::string& first = document.lines_.front().text;
    // The first line decides for the whole file. Its text is already UTF-8 here, so one test
    // serves all the encodings.
    document.windowsLineEnds_ = !first.empty() && first.back() == '\r';
    document.untypedTexts_ = document.untypedTexts_ || StartsAnExport(first);
  }
  return document;
}

const KeyValue* KeyFileDocument::Find(std::string_view name) const {
  // Searching from the end makes the last duplicate win, in agreement with Values. The pointer
  // leads into `lines_`, so a later Set may invalidate it.
  const auto last = std::find_if(lines_.rbegin(), lines_.rend(), [&](const Line& line) {
    return line.value && SameValueName(line.value->name, name);
  });
  return last == lines_.rend() ? nullptr : &*last->value;
}

std::vector<KeyValue> KeyFileDocument::Values() const {
  std::vector<KeyValue> values;
  for (const Line& line : lines_) {
    if (!line.value) {
      continue;
    }
    const auto same = std::find_if(values.begin(), values.end(), [&](const KeyValue& v) {
      return SameValueName(v.name, line.value->name);
    });
    // A repeated name keeps the place of its first line but takes the data of the later one.
    if (same != values.end()) {
      *same = *line.value;
    } else {
      values.push_back(*line.value);
    }
  }
  return values;
}

// Replaces the first line of that name, or adds a line if there is none; the other lines keep
// their raw bytes.
void KeyFileDocument::Set(KeyValue value) {
  // A copy, because `value` is moved into the line before `named` is used for the last time.
  const std::string name = value.name;
  const auto named = [&name](const Line& line) {
    return line.value && SameValueName(line.value->name, name);
  };
  const auto first = std::find_if(lines_.begin(), lines_.end(), named);
  const bool replacing = first != lines_.end();
  // A replaced line keeps its own line end and text form; a new one takes the file's.
  const bool windowsLineEnd =
      replacing ? !first->text.empty() && first->text.back() == '\r' : windowsLineEnds_;
  const bool untypedText =
      value.type == KeyValueType::String && (replacing ? first->untypedText : untypedTexts_);

  Line line;
  line.text = FormatLine(value, untypedText);
  if (windowsLineEnd) {
    line.text.push_back('\r');
  }
  // Encoded together with its carriage return; Serialize writes `raw`, not `text`, so the two must
  // be set together.
  line.raw = Encode(line.text);
  line.value = std::move(value);
  line.untypedText = untypedText;

  if (replacing) {
    *first = std::move(line);
    // Later duplicates have to go: Find takes the last one, so an old line left behind would hide
    // the new value.
    lines_.erase(std::remove_if(std::next(first), lines_.end(), named), lines_.end());
    return;
  }
  const auto lastValue = std::find_if(lines_.rbegin(), lines_.rend(),
                                      [](const Line& l) { return l.value.has_value(); });
  // base() of the reverse iterator is the place just after the last value, so a new line joins the
  // values and stays ahead of any closing comments or blank lines.
  auto at = lastValue == lines_.rend() ? lines_.end() : lastValue.base();
  // A UTF-16 file cut after an odd number of bytes: a line after the odd byte
  // would be read out of step, so the new line goes before the last one.
  if (at == lines_.end() && encoding_ != Encoding::Utf8 && !lines_.empty() &&
      lines_.back().raw.size() % 2 != 0) {
    --at;
  }
  // A line added at the very end gets a final line break, even if the file had none before.
  if (at == lines_.end()) {
    endsWithLineBreak_ = true;
  }
  lines_.insert(at, std::move(line));
}

std::string KeyFileDocument::Encode(std::string_view utf8) const {
  switch (encoding_) {
    case Encoding::Utf8:
      break;
    case Encoding::Utf16LittleEndian:
      return Utf8ToUtf16(utf8, false);
    case Encoding::Utf16BigEndian:
      return Utf8ToUtf16(utf8, true);
  }
  return std::string{utf8};
}

std::string KeyFileDocument::LineBreak() const {
  return Encode("\n");
}

std::string KeyFileDocument::Serialize(std::string_view keyPath) const {
  std::string out = byteOrderMark_;
  // Both heading lines begin with characters that ParseLine skips, so they are not read back as
  // values. They can go out as plain bytes because empty content has no byte-order mark and so
  // stays UTF-8.
  if (empty_) {
    out += "; One value a line, each with its type: dword:<8 hex digits> or sz:\"<text>\".\n";
    out += "[HKEY_CURRENT_USER\\";
    out += keyPath;
    out += "]\n";
  }
  const std::string lineBreak = LineBreak();
  // Breaks are written between lines, since `raw` does not include them; the last one is added
  // only where the file ended with one or Set asked for it. A file without a final break thus
  // comes back without it.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) {
      out += lineBreak;
    }
    out += lines_[i].raw;
  }
  if (!lines_.empty() && endsWithLineBreak_) {
    out += lineBreak;
  }
  return out;
}

std::vector<KeyValue> ParseKeyFile(std::string_view content) {
  return KeyFileDocument::Parse(content).Values();
}

std::string FormatKeyFile(std::string_view keyPath, const std::vector<KeyValue>& values) {
  KeyFileDocument document;
  // Going through Set merges repeated names: the last data wins, at the place of the first.
  for (const KeyValue& value : values) {
    document.Set(value);
  }
  return document.Serialize(keyPath);
}

}  // namespace velmora
