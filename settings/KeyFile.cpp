#include "settings/KeyFile.h"

#include <algorithm>
#include <array>
#include <optional>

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

KeyValue ParseData(std::string name, std::string_view data) {
  KeyValue value{std::move(name), KeyValueType::Other, 0, std::string{data}};
  if (StartsWithNoCase(data, kDWordPrefix)) {
    if (const auto number = ParseDWord(data.substr(kDWordPrefix.size()))) {
      value.type = KeyValueType::DWord;
      value.dword = *number;
      value.text.clear();
    }
  } else if (StartsWithNoCase(data, kStringPrefix)) {
    std::string_view rest = data.substr(kStringPrefix.size());
    if (!rest.empty() && rest.front() == '"') {
      if (auto text = TakeQuoted(rest); text && Trim(rest).empty()) {
        value.type = KeyValueType::String;
        value.text = std::move(*text);
      }
    }
  }
  return value;
}

std::optional<KeyValue> ParseLine(std::string_view line) {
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
  for (int shift = 28; shift >= 0; shift -= 4) {
    out.push_back(kHex[(value >> static_cast<unsigned>(shift)) & 0x0FU]);
  }
}

}  // namespace

bool SameValueName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

std::vector<KeyValue> ParseKeyFile(std::string_view content) {
  if (content.starts_with(kUtf8Bom)) {
    content.remove_prefix(kUtf8Bom.size());
  }
  std::vector<KeyValue> values;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    auto value = ParseLine(line);
    if (!value) {
      continue;
    }
    const auto same = std::find_if(values.begin(), values.end(), [&](const KeyValue& v) {
      return SameValueName(v.name, value->name);
    });
    if (same != values.end()) {
      *same = std::move(*value);
    } else {
      values.push_back(std::move(*value));
    }
  }
  return values;
}

std::string FormatKeyFile(std::string_view keyPath, const std::vector<KeyValue>& values) {
  std::string out =
      "; One value a line, each with its type: dword:<8 hex digits> or sz:\"<text>\".\n";
  out += "[HKEY_CURRENT_USER\\";
  out += keyPath;
  out += "]\n";
  for (const KeyValue& value : values) {
    if (value.name.empty()) {
      out.push_back('@');
    } else {
      AppendQuoted(out, value.name);
    }
    out.push_back('=');
    switch (value.type) {
      case KeyValueType::DWord:
        AppendDWord(out, value.dword);
        break;
      case KeyValueType::String:
        out += kStringPrefix;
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
    out.push_back('\n');
  }
  return out;
}

}  // namespace velmora
