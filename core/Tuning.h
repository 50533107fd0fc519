// The two tunings and the per-string numbering every part of the fretboard uses.
#pragma once

#include <array>
#include <cstdint>

#include "Notes.h"

namespace velmora {

// Strings are numbered from 1, the highest-pitched (thinnest); frets from 0, the open string.
inline constexpr int kMaxStrings = 7;
inline constexpr int kMaxFret = 10;
inline constexpr int kMinFretCount = 3;

// The fret of a string that is not played: beyond every fret, so that a click on
// a muted string, which tries the fret above its own, starts again at the barre.
inline constexpr std::uint8_t MutedFret = 100;

// One value per string, indexed by the string's own number 1..7; element 0 is unused.
template <typename T>
using PerString = std::array<T, kMaxStrings + 1>;

// The note of [string 1..7][fret 0..10]; row 0 is unused.
using StringTable = std::array<std::array<NoteNumber, kMaxFret + 1>, kMaxStrings + 1>;

// The MIDI key of every open string, by string number; 0 for a string the guitar lacks.
// Standard E tuning from string 1: E4 B3 G3 D3 A2 E2.
inline constexpr PerString<std::uint8_t> kSixStringOpenKeys = {0, 64, 59, 55, 50, 45, 40, 0};
// Open G tuning from string 1: D4 B3 G3 D3 B2 G2 D2.
inline constexpr PerString<std::uint8_t> kSevenStringOpenKeys = {0, 62, 59, 55, 50, 47, 43, 38};

// The open keys of the guitar with `stringCount` strings: 7, or six for any other count.
constexpr const PerString<std::uint8_t>& OpenStringNotes(int stringCount) {
  return stringCount == 7 ? kSevenStringOpenKeys : kSixStringOpenKeys;
}

// The note of a MIDI key, octaves not told apart: key 60 (and every C) is До.
constexpr NoteNumber NoteOfKey(int key) {
  return static_cast<NoteNumber>((key % 12 + 12) % 12 + 1);
}

// The notes on every fret, from the open keys above: Ми Си Соль Ре Ля Ми from
// string 1 on six strings, Ре Си Соль Ре Си Соль Ре on seven. Row 7 of the
// six-string table is never read and holds До throughout.
extern const StringTable SixStringTuning;
extern const StringTable SevenStringTuning;

const StringTable& TuningFor(int stringCount);

}  // namespace velmora
