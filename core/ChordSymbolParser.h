// Chord symbols as guitarists write them ("Am", "H7", "C#m7(b5)/G#", "Cm 6/9"),
// read back into a root, a quality and a bass: the naming's table of qualities
// read the other way round.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChordFormulas.h"
#include "ChordQualities.h"
#include "Notes.h"

namespace velmora {

enum class ChordSymbolError {
  None,
  Empty,           // nothing to read
  NoRoot,          // it does not start with a note letter
  AmbiguousB,      // "Bb" while Си is H: B itself is then Ля#
  UnknownQuality,  // what follows the root names no chord
  BadBass,         // what follows the last slash is no note
};

struct ParsedChord {
  std::string symbol;  // as written
  NoteNumber root = kNoNote;
  const ChordQualityRow* quality = nullptr;
  // The note after the slash; the root itself when none is written.
  NoteNumber bass = kNoNote;
  // The chord's notes, root first and rising: the program's own formula for the
  // chords its buttons build, the fullest form for the others.
  std::vector<NoteNumber> notes;
  // The buttons that build it, for the program's own chords.
  std::optional<ChordSelection> selection;

  ChordSymbolError error = ChordSymbolError::None;
  std::string unread;  // the part that could not be read

  [[nodiscard]] bool Read() const { return error == ChordSymbolError::None; }
};

// Reads one symbol. The root is a capital letter C D E F G A, with H or B for Си
// as `si` says, and "#" or "b" after it; while Си is H, B alone is Ля# (as in
// Russian and German usage) and H is Си under either letter. Blanks do not count,
// so the window's own "Cm 7" reads as Cm7.
ParsedChord ParseChordSymbol(std::string_view symbol, SiLetter si);

// Reads a list of symbols separated by blanks, commas or bar lines ("Am F C G7",
// "H7, Em | Cmaj7"); every symbol gets its own result, those that cannot be read too.
std::vector<ParsedChord> ParseChordList(std::string_view text, SiLetter si);

enum class MessageLanguage { Russian, English };

// One line that names the symbol that could not be read and why; empty for one that was read.
std::string ChordSymbolErrorText(const ParsedChord& chord, MessageLanguage language);

}  // namespace velmora
