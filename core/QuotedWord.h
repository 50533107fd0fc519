// A word from outside (the command line, a typed fingering) as a message shows it.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// How much of a word a message shows before it is cut.
inline constexpr std::size_t kShownWordCharacters = 60;
// A file's path is cut later: its end is what tells one recording from another.
inline constexpr std::size_t kShownPathCharacters = 240;

// `word` in single quotes, safe for any terminal and short: a control character
// (a newline, an escape, C1 controls as well) is written as its escape (\n, \t,
// \r, \x1b, \u009b), a byte that starts no UTF-8 character as \xHH, and past
// `shownCharacters` characters of what is shown the rest becomes "…".
[[nodiscard]] std::string QuoteWord(std::string_view word,
                                    std::size_t shownCharacters = kShownWordCharacters);

}  // namespace velmora
