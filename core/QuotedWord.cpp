#include "QuotedWord.h"

#include <array>
#include <cstdint>

namespace velmora {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// The length of the well-formed UTF-8 character at the start of `text`, 0 when
// its first byte starts none (a stray continuation byte, an overlong form, a
// surrogate, a cut sequence); `code` gets its code point.
std::size_t CharacterLength(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t least = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    least = 0x80;
    code = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    least = 0x800;
    code = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    least = 0x10000;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) {
      return 0;
    }
    code = (code << 6U) | (next & 0x3FU);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

std::string Hex(std::uint32_t value, int digits) {
  std::string out;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out.push_back(kHexDigits[(value >> static_cast<unsigned>(shift)) & 0x0FU]);
  }
  return out;
}

// What the message shows for one character: itself, or its escape.
std::string Shown(char32_t code, std::string_view bytes) {
  switch (code) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (code < 0x20 || code == 0x7F) {
    return "\\x" + Hex(code, 2);
  }
  if (code >= 0x80 && code < 0xA0) {
    return "\\u" + Hex(code, 4);
  }
  return std::string{bytes};
}

}  // namespace

std::string QuoteWord(std::string_view word, std::size_t shownCharacters) {
  std::string out = "'";
  std::size_t shown = 0;  // characters shown so far, an escape counting as its length
  while (!word.empty()) {
    char32_t code = 0;
    const std::size_t length = CharacterLength(word, code);
    const std::string piece = length == 0 ? "\\x" + Hex(static_cast<unsigned char>(word[0]), 2)
                                          : Shown(code, word.substr(0, length));
    const std::size_t width = length == 0 || piece.size() > length ? piece.size() : 1;
    if (shown + width > shownCharacters) {
      out += "…";
      break;
    }
    out += piece;
    shown += width;
    word.remove_prefix(length == 0 ? 1 : length);
  }
  out += "'";
  return out;
}

}  // namespace velmora
