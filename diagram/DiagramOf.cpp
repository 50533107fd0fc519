/*
 * Converts the program's own fingerings into the plain Fingering that the drawing takes, string by
 * string, with the mark of a muted string translated to kMuted. The board and typed frets get
 * their symbol from the notes that sound, whereas a sheet chord keeps its own symbol. NameNotes
 * has to run after the string count and frets are filled in, since it reads them.
 */
#include "diagram/DiagramOf.h"

#include <algorithm>

#include "core/ChordEngine.h"

namespace velmora::diagram {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The notes under the strings are written as the symbol writes them ("C", "F#"),
// so that they fit under a small diagram and read with the symbol above.
void NameNotes(Fingering& f, SiLetter si) {
  const auto& openKeys = OpenStringNotes(f.stringCount);
  for (int s = 1; s <= f.stringCount; ++s) {
    const int fret = f.frets[static_cast<std::size_t>(s)];
    // The open string's key plus the fret gives the note, so fret 0 names the open string itself;
    // a muted string keeps its empty name.
    if (fret != kMuted) {
      f.noteNames[static_cast<std::size_t>(s)] =
          FromUtf8(NoteSymbol(NoteOfKey(openKeys[s] + fret), si));
    }
  }
}

}  // namespace

Fingering FingeringOfBoard(const ChordEngine& engine) {
  const FretboardState& board = engine.Fretboard();
  Fingering f;
  f.stringCount = board.StringCount;
  for (int s = 1; s <= board.StringCount; ++s) {
    f.frets[static_cast<std::size_t>(s)] = board.IsMuted(s) ? kMuted : board.StringFret[s];
  }
  f.barreFret = board.BarreFret;
  const auto& names = engine.CurrentVerdict().soundingNames;
  if (!names.empty()) {
    f.symbol = FromUtf8(ChordNameSymbol(names.front(), engine.Si()));
  }
  NameNotes(f, engine.Si());
  return f;
}

Fingering FingeringOfFrets(int stringCount, const PerString<std::uint8_t>& frets, SiLetter si) {
  Fingering f;
  f.stringCount = stringCount;
  // `lowest` is 0 while no fretted string has been met, and open strings count for neither
  // variable. Frets 1 3 3 2 1 1 give six and 1, hence a barre on fret 1; x 3 2 0 1 0 gives three
  // and no barre.
  int fretted = 0;
  int lowest = 0;
  for (int s = 1; s <= stringCount; ++s) {
    const int fret = frets[s] == MutedFret ? kMuted : frets[s];
    f.frets[static_cast<std::size_t>(s)] = fret;
    if (fret >= 1) {
      ++fretted;
      lowest = lowest == 0 ? fret : std::min(lowest, fret);
    }
  }
  // Four fingers fret four strings; more lay a barre on the lowest fret.
  f.barreFret = fretted > kVoicingMaxFingers ? lowest : 0;
  const auto names = NameChord(SoundingNotes(stringCount, frets));
  if (!names.empty()) {
    f.symbol = FromUtf8(ChordNameSymbol(names.front(), si));
  }
  NameNotes(f, si);
  return f;
}

Fingering FingeringOfVoicing(const Voicing& voicing) {
  Fingering f;
  f.stringCount = voicing.StringCount;
  for (int s = 1; s <= voicing.StringCount; ++s) {
    f.frets[static_cast<std::size_t>(s)] = voicing.IsMuted(s) ? kMuted : voicing.StringFret[s];
  }
  f.barreFret = voicing.barre;
  return f;
}

Fingering FingeringOfSheetChord(const SheetChord& chord, SiLetter si, bool noteNames) {
  const Voicing* voicing = chord.Drawn();
  // Without a voicing just the symbol is filled in; ChordSheetDialog leaves such chords off its
  // sheets.
  if (voicing == nullptr) {
    Fingering none;
    none.symbol = FromUtf8(chord.Symbol());
    return none;
  }
  Fingering f = FingeringOfVoicing(*voicing);
  f.symbol = FromUtf8(chord.Symbol());
  if (noteNames) {
    NameNotes(f, si);
  }
  return f;
}

}  // namespace velmora::diagram
