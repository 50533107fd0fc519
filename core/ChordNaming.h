// Naming what sounds: from the notes a fingering plays, the chord names that fit,
// best first.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ChordFormulas.h"
#include "ChordQualities.h"
#include "Notes.h"
#include "Tuning.h"

namespace velmora {

struct ChordName {
  NoteNumber root = kNoNote;
  const ChordQualityRow* quality = nullptr;
  // The lowest note; the root itself when the chord stands in root position.
  NoteNumber bass = kNoNote;
  // The bass lies outside the chord, which the notes above it form: "C/F".
  bool overBass = false;
  // How many of the quality's notes no string plays.
  int omissions = 0;

  [[nodiscard]] bool RootPosition() const { return bass == root; }
  friend bool operator==(const ChordName&, const ChordName&) = default;
};

// The names that fit `lowestFirst` (the sounding notes, the lowest-pitched first;
// doubles do not matter), best first: root position before inversions, fewer
// omissions before more, the program's own chords before the others, simpler
// before more altered, and on a tie the chord `selected` builds. The names that
// set the bass over a chord formed by the notes above it come after all of these.
// Two notes other than a root and its fifth, and notes that fit nothing, get no name.
std::vector<ChordName> NameChord(std::span<const NoteNumber> lowestFirst,
                                 const std::optional<ChordSelection>& selected = std::nullopt);

// A note as the chord symbol writes it: the Latin letter, then "#" for a sharp.
std::string NoteSymbol(NoteNumber note, SiLetter si);

// "C", "C#m7", "C/E", "Hm7(b5)/F".
std::string ChordNameSymbol(const ChordName& name, SiLetter si);

// The symbols of `names`, in their order.
std::vector<std::string> ChordNameSymbols(std::span<const ChordName> names, SiLetter si);

// The name is the chord `selection` builds, over whatever bass.
bool NamesSelection(const ChordName& name, const ChordSelection& selection);

// A name read against the chosen chord: `agrees` is the part that names the chord
// the selection builds, `differs` the rest. C/E against C: "C" and "/E"; Am7
// against C: "" and "Am7"; C against C: "C" and "".
struct NameAgainstSelection {
  std::string agrees;
  std::string differs;
};
NameAgainstSelection CompareWithSelection(const ChordName& name, const ChordSelection& selection,
                                          SiLetter si);

// The Russian names of the notes, each once, the lowest-pitched first: "Ми Соль".
std::string NoteNames(std::span<const NoteNumber> lowestFirst);

// The notes the strings 1..stringCount play at `stringFret` (frets from 0 up,
// MutedFret for a muted string), the lowest-pitched first.
std::vector<NoteNumber> SoundingNotes(int stringCount, const PerString<std::uint8_t>& stringFret);

}  // namespace velmora
