// A chord engine brought up as the program starts it, without sound.
#pragma once

#include <string>
#include <vector>

#include "core/ChordEngine.h"

namespace velmora::testing {

inline constexpr int X = MutedFret;

struct Board {
  int strings = 6;
  int frets = 5;
  bool bassOnTonic = false;
};

// Lays out the board, which computes До major first, as start-up does.
inline ChordEngine StartedEngine(const Board& board = {}) {
  ChordEngine engine;
  engine.SetAutoSound(false);
  engine.SetStringCount(board.strings);
  engine.SetFretCount(board.frets);
  engine.SetBassOnTonic(board.bassOnTonic);
  engine.LayoutFretboard();
  return engine;
}

// Frets of strings 1..StringCount, MutedFret for a muted string.
inline std::vector<int> Frets(const ChordEngine& engine) {
  const auto& b = engine.Fretboard();
  return {b.StringFret.begin() + 1, b.StringFret.begin() + b.StringCount + 1};
}

inline std::vector<int> NotesOf(const ChordEngine& engine) {
  const auto& notes = engine.CurrentChord().ChordNotes;
  return {notes.begin(), notes.end()};
}

}  // namespace velmora::testing
