#include "ChordQualities.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velmora {

namespace {

using namespace interval;
using enum ChordTypeCode;
using enum ChordModeCode;

inline constexpr int kFlatNinth = kOctave + kMinorSecond;
inline constexpr int kSharpNinth = kOctave + kMinorThird;
inline constexpr int kSharpEleventh = kOctave + kDiminishedFifth;

// A quality the program builds: its formula and symbol come from the type row.
// `fuller` holds what the fuller form adds (the fifth, the ninth, the eleventh
// that the program's four-note chords leave out); those may always be absent.
struct OwnRow {
  std::string_view code;
  OwnChord own;
  IntervalSet fuller;
};

constexpr std::array<OwnRow, 24> kOwnRows = {{
    {"maj", {Triad, Major}, {}},
    {"min", {Triad, Minor}, {}},
    {"7", {Seventh, Major}, {}},
    {"m7", {Seventh, Minor}, {}},
    {"6", {Sixth, Major}, {}},
    {"m6", {Sixth, Minor}, {}},
    {"sus2", {Sus, Major}, {}},
    {"sus4", {Sus, Minor}, {}},
    {"maj7", {MajorSeventh, Major}, {}},
    {"mmaj7", {MajorSeventh, Minor}, {}},
    {"69", {SixNine, Major}, {}},
    {"m69", {SixNine, Minor}, {}},
    {"maj9", {Ninth, Major}, {}},
    {"m9", {Ninth, Minor}, {}},
    // The program's dominant ninth leaves out the fifth; with it, it is the same chord.
    {"9", {Ninth, Dominant}, {kFifth}},
    {"maj11", {Eleventh, Major}, {kFifth, kNinth}},
    {"m11", {Eleventh, Minor}, {kFifth, kNinth}},
    {"11", {Eleventh, Dominant}, {kFifth, kNinth}},
    // The thirteenth is played with or without the eleventh.
    {"maj13", {Thirteenth, Major}, {kFifth, kNinth, kEleventh}},
    {"m13", {Thirteenth, Minor}, {kFifth, kNinth, kEleventh}},
    {"13", {Thirteenth, Dominant}, {kFifth, kNinth, kEleventh}},
    {"aug", {Augmented, Major}, {}},
    {"dim7", {Diminished, Major}, {}},
    {"5", {Fifth, Major}, {}},
}};

// The chords a guitarist meets besides the program's own. The altered note goes
// in brackets, so that "7(b5)" cannot be read as a seventh and a flat something,
// and the diminished triad is written as the minor triad with a lowered fifth,
// since "dim" is the program's diminished seventh.
struct OtherRow {
  std::string_view code;
  IntervalSet intervals;
  std::string_view symbol;
  IntervalSet mayBeAbsent;
};

constexpr std::array<OtherRow, 18> kOtherRows = {{
    {"dim3", {kRoot, kMinorThird, kDiminishedFifth}, "m(b5)", {}},
    {"m7b5", {kRoot, kMinorThird, kDiminishedFifth, kMinorSeventh}, "m7(b5)", {}},
    {"7sus4", {kRoot, kFourth, kFifth, kMinorSeventh}, "7sus4", {}},
    {"add9", {kRoot, kMajorThird, kFifth, kNinth}, "add9", {}},
    {"madd9", {kRoot, kMinorThird, kFifth, kNinth}, "m(add9)", {}},
    {"7b5", {kRoot, kMajorThird, kDiminishedFifth, kMinorSeventh}, "7(b5)", {}},
    {"7#5", {kRoot, kMajorThird, kAugmentedFifth, kMinorSeventh}, "7(#5)", {}},
    {"maj7b5", {kRoot, kMajorThird, kDiminishedFifth, kMajorSeventh}, "maj7(b5)", {}},
    {"maj7#5", {kRoot, kMajorThird, kAugmentedFifth, kMajorSeventh}, "maj7(#5)", {}},
    {"mmaj7b5", {kRoot, kMinorThird, kDiminishedFifth, kMajorSeventh}, "m/maj7(b5)", {}},
    {"mmaj9", {kRoot, kMinorThird, kFifth, kMajorSeventh, kNinth}, "m/maj9", {}},
    {"mmaj11", {kRoot, kMinorThird, kFifth, kMajorSeventh, kNinth, kEleventh}, "m/maj11", {kNinth}},
    {"9b5", {kRoot, kMajorThird, kDiminishedFifth, kMinorSeventh, kNinth}, "9(b5)", {}},
    {"9#5", {kRoot, kMajorThird, kAugmentedFifth, kMinorSeventh, kNinth}, "9(#5)", {}},
    {"7b9", {kRoot, kMajorThird, kFifth, kMinorSeventh, kFlatNinth}, "7(b9)", {}},
    {"7#9", {kRoot, kMajorThird, kFifth, kMinorSeventh, kSharpNinth}, "7(#9)", {}},
    {"9#11",
     {kRoot, kMajorThird, kFifth, kMinorSeventh, kNinth, kSharpEleventh},
     "9(#11)",
     {kNinth}},
    // The eleventh as it is commonly played, without its third (the ninth stays,
    // or it would be the 7sus4).
    {"11no3", {kRoot, kFifth, kMinorSeventh, kNinth, kEleventh}, "11", {}},
}};

// The symbol's body as one word: the label's blanks ("m 7", "m/maj 7") are for the eye.
std::string OneWord(std::string_view body) {
  std::string word;
  for (char c : body) {
    if (c != ' ') {
      word += c;
    }
  }
  return word;
}

// The perfect fifth may be absent from any chord of four or more notes. A lowered
// or raised fifth may not: it is what names the chord.
IntervalSet WithFreeFifth(IntervalSet intervals, IntervalSet mayBeAbsent) {
  if (intervals.size() >= 4 && intervals.Contains(kFifth)) {
    mayBeAbsent.Add(kFifth);
  }
  return mayBeAbsent;
}

IntervalSet Union(IntervalSet a, IntervalSet b) {
  for (int semitones : b) {
    a.Add(semitones);
  }
  return a;
}

std::vector<ChordQualityRow> BuildRows() {
  std::vector<ChordQualityRow> rows;
  rows.reserve(kOwnRows.size() + kOtherRows.size());
  for (const OwnRow& r : kOwnRows) {
    const ChordTypeRow& type = *FindChordType(r.own.type);
    const IntervalSet intervals = Union(type.Formula(r.own.mode), r.fuller);
    rows.push_back({.code = r.code,
                    .intervals = intervals,
                    .mayBeAbsent = WithFreeFifth(intervals, r.fuller),
                    .symbol = OneWord(type.Symbol(r.own.mode)),
                    .own = r.own});
  }
  for (const OtherRow& r : kOtherRows) {
    rows.push_back({.code = r.code,
                    .intervals = r.intervals,
                    .mayBeAbsent = WithFreeFifth(r.intervals, r.mayBeAbsent),
                    .symbol = std::string(r.symbol),
                    .own = std::nullopt});
  }
  return rows;
}

}  // namespace

int ChordQualityRow::Alterations() const {
  int count = 0;
  for (int semitones :
       {kDiminishedFifth, kAugmentedFifth, kFlatNinth, kSharpNinth, kSharpEleventh}) {
    count += intervals.Contains(semitones) ? 1 : 0;
  }
  return count;
}

std::span<const ChordQualityRow> ChordQualities() {
  static const std::vector<ChordQualityRow> rows = BuildRows();
  return rows;
}

const ChordQualityRow* FindQuality(std::string_view code) {
  const auto rows = ChordQualities();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [code](const ChordQualityRow& r) { return r.code == code; });
  return row == rows.end() ? nullptr : &*row;
}

const ChordQualityRow* QualityOf(ChordTypeCode type, ChordModeCode mode) {
  const ChordTypeRow* typeRow = FindChordType(type);
  if (typeRow == nullptr) {
    return nullptr;
  }
  const IntervalSet built = typeRow->Formula(mode);
  for (const ChordQualityRow& row : ChordQualities()) {
    if (row.own && FindChordType(row.own->type)->Formula(row.own->mode) == built) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace velmora
