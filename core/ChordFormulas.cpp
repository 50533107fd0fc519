#include "ChordFormulas.h"

#include <algorithm>
#include <initializer_list>

namespace velmora {

namespace {

// Indices into IntervalNotes (semitones + 1).
constexpr int kRoot = 1;
constexpr int kMajorSecond = 3;
constexpr int kMinorThird = 4;
constexpr int kMajorThird = 5;
constexpr int kFourth = 6;
constexpr int kDiminishedFifth = 7;
constexpr int kFifth = 8;
constexpr int kAugmentedFifth = 9;
constexpr int kSixth = 10;  // also the diminished seventh
constexpr int kMinorSeventh = 11;
constexpr int kMajorSeventh = 12;
constexpr int kNinth = 15;
constexpr int kEleventh = 18;
constexpr int kThirteenth = 22;

using Formula = std::initializer_list<int>;

struct FormulaRow {
  int type;
  Formula major;     // mode 1
  Formula minor;     // modes 2 and 3
  Formula dominant;  // mode 3 replaces the minor formula when this is not empty
};

const std::array<FormulaRow, 12>& Formulas() {
  static const std::array<FormulaRow, 12> rows = {{
      {1, {kRoot, kMajorThird, kFifth}, {kRoot, kMinorThird, kFifth}, {}},
      {2,
       {kRoot, kMajorThird, kFifth, kMinorSeventh},
       {kRoot, kMinorThird, kFifth, kMinorSeventh},
       {kRoot, kMajorThird, kFifth, kMinorSeventh}},
      {3, {kRoot, kMajorThird, kFifth, kSixth}, {kRoot, kMinorThird, kFifth, kSixth}, {}},
      {5, {kRoot, kMajorSecond, kFifth}, {kRoot, kFourth, kFifth}, {}},
      {7,
       {kRoot, kMajorThird, kFifth, kMajorSeventh},
       {kRoot, kMinorThird, kFifth, kMajorSeventh},
       {}},
      {9,
       {kRoot, kMajorThird, kFifth, kSixth, kNinth},
       {kRoot, kMinorThird, kFifth, kSixth, kNinth},
       {}},
      {10,
       {kRoot, kMajorThird, kFifth, kMajorSeventh, kNinth},
       {kRoot, kMinorThird, kFifth, kMinorSeventh, kNinth},
       {kRoot, kMajorThird, kMinorSeventh, kNinth}},
      {11,
       {kRoot, kMajorThird, kMajorSeventh, kEleventh},
       {kRoot, kMinorThird, kMinorSeventh, kEleventh},
       {kRoot, kMajorThird, kMinorSeventh, kEleventh}},
      {12,
       {kRoot, kMajorThird, kMajorSeventh, kThirteenth},
       {kRoot, kMinorThird, kMinorSeventh, kThirteenth},
       {kRoot, kMajorThird, kMinorSeventh, kThirteenth}},
      {13, {kRoot, kMajorThird, kAugmentedFifth}, {kRoot, kMajorThird, kAugmentedFifth}, {}},
      {14,
       {kRoot, kMinorThird, kDiminishedFifth, kSixth},
       {kRoot, kMinorThird, kDiminishedFifth, kSixth},
       {}},
      {15, {kRoot, kFifth}, {kRoot, kFifth}, {}},
  }};
  return rows;
}

}  // namespace

bool IsChordType(int type) {
  return std::find(kChordTypes.begin(), kChordTypes.end(), type) != kChordTypes.end();
}

void BuildChordNotes(const ChordSelection& selection, Chord& chord) {
  chord.ExclusiveNote = kNoExclusiveNote;
  chord.Tonic = selection.tonic;
  for (int k = 1; k <= 22; ++k) {
    chord.IntervalNotes[k] = NoteAbove(chord.Tonic, k - 1);
  }

  const auto& rows = Formulas();
  const auto* row = std::find_if(
      rows.begin(), rows.end(), [&](const FormulaRow& r) { return r.type == selection.ChordType; });
  if (row == rows.end()) {
    return;  // no formula: the previous notes stay
  }

  Formula formula = selection.ChordMode == kMajor ? row->major : row->minor;
  if (selection.ChordMode == kDominant && row->dominant.size() != 0) {
    formula = row->dominant;
  }
  NoteSet notes;
  for (int k : formula) {
    notes.Append(chord.IntervalNotes[k]);
  }
  chord.ChordNotes = notes;

  if (selection.ChordType == 5) {
    // Only the suspended note of a sus chord may sound on one string alone.
    chord.ExclusiveNote = notes[1];
  }
}

}  // namespace velmora
