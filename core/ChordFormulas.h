// Turning a tonic, a mode and a chord type into the chord's notes.
#pragma once

#include <array>

#include "ChordVocabulary.h"
#include "Notes.h"

namespace velmora {

// The sus note of a sus chord when there is one; 200 is never a note, so it
// never matches a string.
inline constexpr NoteNumber kNoExclusiveNote = 200;

// What the three selection panels hold; a new start begins with До major, the simple triad.
struct ChordSelection {
  NoteNumber Tonic = 1;
  ChordModeCode ChordMode = ChordModeCode::Major;
  ChordTypeCode ChordType = ChordTypeCode::Triad;
};

struct Chord {
  NoteNumber Tonic = 0;
  // IntervalNotes[k] is the note k - 1 semitones above the tonic, k = 1..22;
  // 13..22 repeat 1..10 an octave up, which is where the 9th, 11th and 13th are read.
  std::array<NoteNumber, 23> IntervalNotes{};
  NoteSet ChordNotes;  // root first, then rising as the formula's intervals do; empty until the
                       // first build
  NoteNumber ExclusiveNote = kNoExclusiveNote;
};

// Sets the chord's tonic and the interval table above it.
void SetTonic(NoteNumber tonic, Chord& chord);

// Rebuilds `chord` for `selection`. A type without a formula keeps the chord's
// previous notes, while the tonic, the interval table and the exclusive note are renewed.
void BuildChordNotes(const ChordSelection& selection, Chord& chord);

}  // namespace velmora
