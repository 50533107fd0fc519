#include "EditNumQXText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace velmora {

namespace {

constexpr int kSignificantDigits = 15;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Copies the digits at the front of `text` into `out` and drops them from `text`.
int TakeDigits(std::string_view& text, std::string& out) {
  int count = 0;
  while (!text.empty() && IsDigit(text.front())) {
    out += text.front();
    text.remove_prefix(1);
    ++count;
  }
  return count;
}

}  // namespace

std::optional<double> ParseNumberText(std::string_view text) {
  text = Trimmed(text);
  // The text is checked by hand and rewritten with a point, so that std::from_chars,
  // which never looks at the locale, sees only what this edit calls a number.
  std::string plain;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    if (text.front() == '-') {
      plain += '-';
    }
    text.remove_prefix(1);
  }
  int digits = TakeDigits(text, plain);
  if (!text.empty() && text.front() == ',') {
    plain += '.';
    text.remove_prefix(1);
    digits += TakeDigits(text, plain);
  }
  if (digits == 0) {
    return std::nullopt;
  }
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    plain += 'e';
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      plain += text.front();
      text.remove_prefix(1);
    }
    if (TakeDigits(text, plain) == 0) {
      return std::nullopt;
    }
  }
  if (!text.empty()) {
    return std::nullopt;
  }
  double value = 0.0;
  const char* end = plain.data() + plain.size();
  auto [ptr, ec] = std::from_chars(plain.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string FormatNumberText(double value, int precision) {
  precision = std::max(precision, 0);
  const bool negative = std::signbit(value);
  // The 15 significant digits d[0..14] and the power of ten of d[0].
  std::string digits;
  int exponent = 0;
  if (value != 0.0) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, kSignificantDigits - 1);
    std::string_view sci(buffer, ec == std::errc() ? static_cast<std::size_t>(ptr - buffer) : 0);
    const auto e = sci.find('e');
    for (char c : sci.substr(0, e)) {
      if (IsDigit(c)) {
        digits += c;
      }
    }
    if (e != std::string_view::npos) {
      std::string_view power = sci.substr(e + 1);
      if (!power.empty() && power.front() == '+') {
        power.remove_prefix(1);
      }
      std::from_chars(power.data(), power.data() + power.size(), exponent);
    }
  }

  // Round half up at the last decimal written; d[keep] is the first digit dropped.
  const int keep = exponent + precision + 1;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }

  // The digit of the place 10^place, 0 outside the kept digits.
  auto digitAt = [&](int place) {
    const int index = exponent - place;
    return index >= 0 && index < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  };
  std::string text;
  if (exponent < 0) {
    text += '0';
  }
  for (int place = exponent; place >= 0; --place) {
    text += digitAt(place);
  }
  if (precision > 0) {
    text += ',';
    for (int place = -1; place >= -precision; --place) {
      text += digitAt(place);
    }
  }
  const bool allZero = text.find_first_not_of("0,") == std::string::npos;
  if (negative && !allZero) {
    text.insert(text.begin(), '-');
  }
  return text;
}

}  // namespace velmora
