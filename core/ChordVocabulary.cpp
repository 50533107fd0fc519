#include "ChordVocabulary.h"

#include <algorithm>

namespace velmora {

namespace {

using namespace interval;
using enum ChordTypeCode;

constexpr IntervalSet kMajorTriad = {kRoot, kMajorThird, kFifth};
constexpr IntervalSet kMinorTriad = {kRoot, kMinorThird, kFifth};

constexpr std::array<ChordTypeRow, 12> kRows = {{
    // The dominant mode stays chosen after a type without a dominant formula and
    // then builds the minor chord, so it shows the minor mark: the symbol always
    // names the notes the program builds.
    {.type = Triad,
     .name = "triad",
     .major = kMajorTriad,
     .minor = kMinorTriad,
     .symbol = {"", "m ", "m "},
     .caption = "Простое трезвучие"},
    {.type = Seventh,
     .name = "seventh",
     .major = {kRoot, kMajorThird, kFifth, kMinorSeventh},
     .minor = {kRoot, kMinorThird, kFifth, kMinorSeventh},
     .dominant = {kRoot, kMajorThird, kFifth, kMinorSeventh},
     .symbol = {"7", "m 7", "7"},
     .caption = "Доминант-септ-аккорд (7)",
     .captionAfterMode = {"Доминант-септ-аккорд", "Минорный септ-аккорд", "Минорный септ-аккорд"}},
    {.type = Sixth,
     .name = "sixth",
     .major = {kRoot, kMajorThird, kFifth, kSixth},
     .minor = {kRoot, kMinorThird, kFifth, kSixth},
     .symbol = {"6", "m 6", "m 6"},
     .caption = "Секст-аккорд (6)"},
    // Likewise the sus4 in the dominant mode.
    {.type = Sus,
     .name = "sus",
     .major = {kRoot, kMajorSecond, kFifth},
     .minor = {kRoot, kFourth, kFifth},
     .susNoteExclusive = true,
     .symbol = {"sus2", "sus4", "sus4"},
     .caption = "Sus",
     .hint = "Задержанное трезвучие",
     .majCaption = "Sus 2",
     .minCaption = "Sus 4"},
    // Likewise the minor-major seventh in the dominant mode.
    {.type = MajorSeventh,
     .name = "major seventh",
     .major = {kRoot, kMajorThird, kFifth, kMajorSeventh},
     .minor = {kRoot, kMinorThird, kFifth, kMajorSeventh},
     .symbol = {"maj 7", "m/maj 7", "m/maj 7"},
     .caption = "Септ",
     .hint = "Септ-аккорд",
     .majCaption = "maj 7",
     .minCaption = "Мin/maj 7"},  // Cyrillic М, then Latin "in/maj 7"
    {.type = SixNine,
     .name = "six-nine",
     .major = {kRoot, kMajorThird, kFifth, kSixth, kNinth},
     .minor = {kRoot, kMinorThird, kFifth, kSixth, kNinth},
     .symbol = {"6/9", "m 6/9", "m 6/9"},
     .caption = "6 / 9"},
    // The ninths of modes 1 and 2 keep the fifth; the dominant ninth leaves it out.
    {.type = Ninth,
     .name = "ninth",
     .major = {kRoot, kMajorThird, kFifth, kMajorSeventh, kNinth},
     .minor = {kRoot, kMinorThird, kFifth, kMinorSeventh, kNinth},
     .dominant = {kRoot, kMajorThird, kMinorSeventh, kNinth},
     .symbol = {"maj9", "m 9", "9"},
     .caption = "9",
     .hint = "Нон-аккорд",
     .dominantOffered = true},
    // The eleventh and thirteenth have four notes: root, third, seventh and the
    // extension, without the fifth and the lower extensions.
    {.type = Eleventh,
     .name = "eleventh",
     .major = {kRoot, kMajorThird, kMajorSeventh, kEleventh},
     .minor = {kRoot, kMinorThird, kMinorSeventh, kEleventh},
     .dominant = {kRoot, kMajorThird, kMinorSeventh, kEleventh},
     .symbol = {"maj11", "m 11", "11"},
     .caption = "11",
     .hint = "УнДецим-аккорд",
     .dominantOffered = true},
    {.type = Thirteenth,
     .name = "thirteenth",
     .major = {kRoot, kMajorThird, kMajorSeventh, kThirteenth},
     .minor = {kRoot, kMinorThird, kMinorSeventh, kThirteenth},
     .dominant = {kRoot, kMajorThird, kMinorSeventh, kThirteenth},
     .symbol = {"maj13", "m 13", "13"},
     .caption = "13",
     .hint = "ТерцДецим-аккорд",
     .dominantOffered = true},
    // Augmented, diminished and the fifth sound the same in every mode.
    {.type = Augmented,
     .name = "aug",
     .major = {kRoot, kMajorThird, kAugmentedFifth},
     .minor = {kRoot, kMajorThird, kAugmentedFifth},
     .symbol = {"aug", "aug", "aug"},
     .caption = "Aug",
     .hint = "Увеличенный аккорд",
     .modesEnabled = false},
    // The diminished seventh, four notes.
    {.type = Diminished,
     .name = "dim",
     .major = {kRoot, kMinorThird, kDiminishedFifth, kSixth},
     .minor = {kRoot, kMinorThird, kDiminishedFifth, kSixth},
     .symbol = {"dim", "dim", "dim"},
     .caption = "Dim (о)",  // the letter in brackets is the Cyrillic о
     .hint = "Уменьшенный аккорд",
     .modesEnabled = false},
    {.type = Fifth,
     .name = "fifth",
     .major = {kRoot, kFifth},
     .minor = {kRoot, kFifth},
     .symbol = {"5", "5", "5"},
     .caption = "5",
     .modesEnabled = false},
}};

// What every formula must be for the chord it builds: the root first, two to
// five notes, no note named twice, and within the 22 notes from the root up
// that a chord is read from.
constexpr bool WellFormed(IntervalSet formula) {
  int highest = 0;
  for (int semitones : formula) {
    highest = semitones;
  }
  return formula.Contains(kRoot) && formula.size() >= 2 && formula.size() <= 5 &&
         formula.PitchClasses().size() == formula.size() && highest <= kThirteenth;
}

constexpr bool TableIsWellFormed() {
  int previous = 0;
  for (const ChordTypeRow& row : kRows) {
    if (static_cast<int>(row.type) <= previous || !WellFormed(row.major) ||
        !WellFormed(row.minor) || !(row.dominant.empty() || WellFormed(row.dominant))) {
      return false;
    }
    previous = static_cast<int>(row.type);
  }
  return true;
}
static_assert(TableIsWellFormed());

}  // namespace

std::span<const ChordTypeRow> ChordTypes() {
  return kRows;
}

const ChordTypeRow* FindChordType(ChordTypeCode type) {
  const auto* row = std::find_if(kRows.begin(), kRows.end(),
                                 [type](const ChordTypeRow& r) { return r.type == type; });
  return row == kRows.end() ? nullptr : row;
}

std::optional<ChordModeCode> ChordModeFromCode(int code) {
  if (code < static_cast<int>(ChordModeCode::Major) ||
      code > static_cast<int>(ChordModeCode::Dominant)) {
    return std::nullopt;
  }
  return static_cast<ChordModeCode>(code);
}

std::optional<ChordTypeCode> ChordTypeFromCode(int code) {
  for (const ChordTypeRow& row : kRows) {
    if (static_cast<int>(row.type) == code) {
      return row.type;
    }
  }
  return std::nullopt;
}

bool IsChordType(int code) {
  return ChordTypeFromCode(code).has_value();
}

}  // namespace velmora
