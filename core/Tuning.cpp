#include "Tuning.h"

namespace velmora {

namespace {

constexpr std::array<NoteNumber, kMaxFret + 1> Row(NoteNumber open) {
  std::array<NoteNumber, kMaxFret + 1> row{};
  for (int fret = 0; fret <= kMaxFret; ++fret) {
    row[fret] = NoteAbove(open, fret);
  }
  return row;
}

constexpr std::array<NoteNumber, kMaxFret + 1> kAllDo = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

const StringTable SixStringTuning = {
    {{}, Row(5), Row(12), Row(8), Row(3), Row(10), Row(5), kAllDo}};
const StringTable SevenStringTuning = {
    {{}, Row(3), Row(12), Row(8), Row(3), Row(12), Row(8), Row(3)}};

const StringTable& TuningFor(int stringCount) {
  return stringCount == 7 ? SevenStringTuning : SixStringTuning;
}

}  // namespace velmora
