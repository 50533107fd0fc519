/*
 * Rebuilds a chord in two steps: a table of notes above the tonic, then the formula's semitone
 * offsets looked up in it.
 */
#include "ChordFormulas.h"

namespace velmora {

void SetTonic(NoteNumber tonic, Chord& chord) {
  chord.Tonic = tonic;
  for (int k = 1; k <= 22; ++k) {
    chord.IntervalNotes[k] = NoteAbove(tonic, k - 1);
  }
}

void BuildChordNotes(const ChordSelection& selection, Chord& chord) {
  chord.ExclusiveNote = kNoExclusiveNote;
  SetTonic(selection.Tonic, chord);

  const ChordTypeRow* row = FindChordType(selection.ChordType);
  if (row == nullptr) {
    return;  // no formula: the previous notes stay
  }
  NoteSet notes;
  for (int semitones : row->Formula(selection.ChordMode)) {
    // The table counts from 1, so an offset of 7 semitones reads IntervalNotes[8] and offset 0
    // reads the tonic.
    notes.Append(chord.IntervalNotes[semitones + 1]);
  }
  chord.ChordNotes = notes;
  if (row->susNoteExclusive) {
    chord.ExclusiveNote = notes[1];
  }
}

}  // namespace velmora
