#include "Tuning.h"

namespace velmora {

namespace {

constexpr StringTable NotesOnFrets(const PerString<std::uint8_t>& openKeys) {
  StringTable table{};
  for (int s = 1; s <= kMaxStrings; ++s) {
    for (int fret = 0; fret <= kMaxFret; ++fret) {
      // A string the guitar lacks has no key and holds До on every fret.
      table[s][fret] = openKeys[s] == 0 ? NoteNumber{1} : NoteOfKey(openKeys[s] + fret);
    }
  }
  return table;
}

}  // namespace

constexpr StringTable SixStringTuning = NotesOnFrets(kSixStringOpenKeys);
constexpr StringTable SevenStringTuning = NotesOnFrets(kSevenStringOpenKeys);

const StringTable& TuningFor(int stringCount) {
  return stringCount == 7 ? SevenStringTuning : SixStringTuning;
}

}  // namespace velmora
