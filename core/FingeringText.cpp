/*
 * Reads a typed fingering into one fret per string, or into a one-line error. The field count is
 * checked before any field is read, so the loop can take one field per string. Reading stops at
 * the first bad field while strings read before it keep their frets, so the result is a fingering
 * only when the error is empty.
 */
#include "FingeringText.h"

#include <charconv>
#include <vector>

#include "QuotedWord.h"

namespace velmora {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') {
    s.remove_prefix(1);
  }
  while (!s.empty() && s.back() == ' ') {
    s.remove_suffix(1);
  }
  return s;
}

// Without a comma every byte is a field, inner spaces too; with one, "x,,3" gives an empty middle
// field, which the caller refuses.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  if (text.find(',') == std::string_view::npos) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      fields.push_back(text.substr(i, 1));
    }
    return fields;
  }
  while (true) {
    const auto comma = text.find(',');
    fields.push_back(Trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) {
      return fields;
    }
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

ParsedFingering ParseFingering(std::string_view text, int stringCount) {
  ParsedFingering parsed;
  const std::string quoted = QuoteWord(text);
  const auto fields = Fields(Trimmed(text));
  if (static_cast<int>(fields.size()) != stringCount) {
    parsed.error = "fingering " + quoted + " gives " + std::to_string(fields.size()) +
                   " strings, the guitar has " + std::to_string(stringCount);
    return parsed;
  }
  // The first field is the lowest-pitched string, the last is string 1.
  for (int i = 0; i < stringCount; ++i) {
    const std::string_view field = fields[static_cast<std::size_t>(i)];
    const int string = stringCount - i;
    if (field == "x" || field == "X") {
      parsed.StringFret[string] = MutedFret;
      continue;
    }
    int fret = -1;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, fret);
    // Parsing stops at the first non-digit, so "1a" leaves ptr short of end; a minus sign is
    // accepted, hence the test for negatives.
    if (field.empty() || ec != std::errc{} || ptr != end || fret < 0 || fret > kHighestTypedFret) {
      parsed.error = "bad fret " + QuoteWord(field) + " for string " + std::to_string(string) +
                     " in " + quoted + " (0 to 24, or x)";
      return parsed;
    }
    parsed.StringFret[string] = static_cast<std::uint8_t>(fret);
  }
  return parsed;
}

}  // namespace velmora
