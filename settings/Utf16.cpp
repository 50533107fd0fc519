/*
 * Converts text between UTF-16 bytes of either byte order and UTF-8, one code point at a time.
 * Reading joins surrogate pairs and appends each code point as UTF-8; writing decodes a UTF-8
 * character and splits it into two units when it lies above 0xFFFF. Malformed input does not stop
 * a conversion: it becomes U+FFFD and the walk goes on. No byte-order mark is looked for or added,
 * so the caller has to know the order.
 */
#include "settings/Utf16.h"

namespace velmora {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

void AppendUnit(std::string& out, char16_t unit, bool bigEndian) {
  const auto high = static_cast<char>(unit >> 8U);
  const auto low = static_cast<char>(unit & 0xFFU);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

// The ranges give one to four bytes. U+0416 falls in the second: 0x416 >> 6 = 0x10 gives 0xD0, and
// the low six bits, 0x16, give 0x96.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0U | (c >> 6U)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0U | (c >> 12U)));
    out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  } else {
    out.push_back(static_cast<char>(0xF0U | (c >> 18U)));
    out.push_back(static_cast<char>(0x80U | ((c >> 12U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  }
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The next character of `text` at `at`, moving `at` past it; a byte that
// starts no well-formed character is the replacement character.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) {
    return lead;
  }
  int length = 0;
  char32_t c = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    length = 1;
    c = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 2;
    c = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 3;
    c = lead & 0x07U;
  } else {
    return kReplacementCharacter;
  }
  // Only the lead byte has been consumed here, so the remaining bytes of a cut-off character are
  // read again, one by one.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    return kReplacementCharacter;
  }
  for (int k = 0; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at]);
    // `at` stays on the byte that does not continue the character, so an ASCII letter after a
    // broken sequence is still read as itself.
    if ((next & 0xC0U) != 0x80U) {
      return kReplacementCharacter;
    }
    c = (c << 6U) | (next & 0x3FU);
    ++at;
  }
  if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
    return kReplacementCharacter;
  }
  return c;
}

}  // namespace

char16_t Utf16UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<char16_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t c = Utf16UnitAt(bytes, at, bigEndian);
    // The low unit occupies bytes at + 2 and at + 3, hence the bound. 0xD83D 0xDE00 gives 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(c) && at + 3 < bytes.size() &&
        IsLowSurrogate(Utf16UnitAt(bytes, at + 2, bigEndian))) {
      c = 0x10000 + ((c - 0xD800) << 10U) + (Utf16UnitAt(bytes, at + 2, bigEndian) - 0xDC00);
      // Skips the low unit; the loop's own step skips the high one.
      at += 2;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacementCharacter;
    }
    AppendUtf8(out, c);
  }
  if (at < bytes.size()) {
    AppendUtf8(out, kReplacementCharacter);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, at);
    if (c >= 0x10000) {
      AppendUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10U)), bigEndian);
      AppendUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FFU)), bigEndian);
    } else {
      AppendUnit(out, static_cast<char16_t>(c), bigEndian);
    }
  }
  return out;
}

}  // namespace velmora
