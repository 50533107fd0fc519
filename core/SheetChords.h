// The chords of a chord sheet: symbols as guitarists write them, each with the
// voicing of its ranked list to draw (the first, the easiest, unless asked).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChordSymbolParser.h"
#include "VoicingList.h"

namespace velmora {

// The chord a read symbol names, as the voicing search takes it: the program's
// own formula for the chords its buttons build, else the fullest form (the fifth
// left out first when it has more notes than a chord holds). A slash chord is
// searched with its bass as the tonic, so that the lowest string plays it.
Chord ChordOfSymbol(const ParsedChord& parsed);

struct SheetChord {
  ParsedChord parsed;
  std::vector<Voicing> voicings;  // the chord's ranked list; empty when it cannot be read
  std::size_t rank = 0;           // the voicing drawn, from 0, within the list
  // The symbol as it stands on the sheet: as written.
  [[nodiscard]] const std::string& Symbol() const { return parsed.symbol; }
  [[nodiscard]] const Voicing* Drawn() const {
    return rank < voicings.size() ? &voicings[rank] : nullptr;
  }
};

// Every symbol of `text` (ParseChordList), each with its list on the guitar of
// `stringCount` strings and the voicing `ranks[i]` (from 1; a missing or 0 rank
// is the first, one past the list its last).
std::vector<SheetChord> SheetChords(std::string_view text, SiLetter si, int stringCount,
                                    bool bassOnTonic, const std::vector<int>& ranks = {});

// Why a chord cannot stand on the sheet (its symbol is unreadable, or no hand can
// play it); empty for one that can.
std::string SheetChordError(const SheetChord& chord, MessageLanguage language);

}  // namespace velmora
