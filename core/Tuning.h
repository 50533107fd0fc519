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

// The fret of a string that is not played. It is 100 so that adding up the
// frets of all strings tells how many sound: a muted string adds 100, a sounding one at most 10.
inline constexpr std::uint8_t MutedFret = 100;

// One value per string, indexed by the string's own number 1..7; element 0 is unused.
template <typename T>
using PerString = std::array<T, kMaxStrings + 1>;

// The note of [string 1..7][fret 0..10]; row 0 is unused.
using StringTable = std::array<std::array<NoteNumber, kMaxFret + 1>, kMaxStrings + 1>;

// Standard E tuning, Ми Си Соль Ре Ля Ми from string 1. Row 7 is never read
// on a six-string guitar and holds До throughout.
extern const StringTable SixStringTuning;
// Open G tuning, Ре Си Соль Ре Си Соль Ре from string 1.
extern const StringTable SevenStringTuning;

const StringTable& TuningFor(int stringCount);

}  // namespace velmora
