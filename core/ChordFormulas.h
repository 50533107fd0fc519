// The interval formulas that turn a tonic, a mode and a chord type into notes.
#pragma once

#include <array>

#include "Notes.h"

namespace velmora {

// Mode codes, as the mode buttons' tags carry them.
inline constexpr int kMajor = 1;
inline constexpr int kMinor = 2;
inline constexpr int kDominant = 3;

// The chord type codes of the type buttons, in the order the buttons stand.
// Codes 4, 6 and 8 belong to no button and have no formula.
inline constexpr std::array<int, 12> kChordTypes = {1, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15};

bool IsChordType(int type);

// The sus note of a sus chord when there is one; 200 is never a note, so it
// never matches a string.
inline constexpr NoteNumber kNoExclusiveNote = 200;

// What the three selection panels hold.
struct ChordSelection {
  NoteNumber tonic = 1;  // До
  int ChordMode = kMajor;
  int ChordType = 1;  // simple triad
};

struct Chord {
  NoteNumber Tonic = 0;
  // IntervalNotes[k] is the note k - 1 semitones above the tonic, k = 1..22;
  // 13..22 repeat 1..10 an octave up, which is where the 9th, 11th and 13th are read.
  std::array<NoteNumber, 23> IntervalNotes{};
  NoteSet ChordNotes;  // root first, then the formula's order; empty until the first build
  NoteNumber ExclusiveNote = kNoExclusiveNote;
};

// Rebuilds `chord` for `selection`. A type without a formula keeps the chord's
// previous notes, while the tonic, the interval table and the exclusive note are renewed.
void BuildChordNotes(const ChordSelection& selection, Chord& chord);

}  // namespace velmora
