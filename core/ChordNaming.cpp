#include "ChordNaming.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

namespace velmora {

namespace {

// Notes as a set of twelve bits, bit 0 for До.
using PitchMask = std::uint16_t;

constexpr PitchMask Bit(NoteNumber note) {
  return static_cast<PitchMask>(1U << (note - 1));
}

PitchMask MaskOf(std::span<const NoteNumber> notes) {
  PitchMask mask = 0;
  for (NoteNumber n : notes) {
    if (n >= 1 && n <= 12) {
      mask |= Bit(n);
    }
  }
  return mask;
}

// The notes of `mask` as intervals above `root`, folded into one octave.
PitchMask Relative(PitchMask mask, NoteNumber root) {
  const int shift = root - 1;
  const unsigned rotated = (mask >> shift) | (mask << (12 - shift));
  return static_cast<PitchMask>(rotated & 0xFFFU);
}

struct Candidate {
  ChordName name;
  std::size_t row = 0;  // the quality's place in the table: the last word on a tie
  bool selected = false;
};

// How names are ranked; fewer is better in every place of the key.
enum class Ranking {
  // The names that hold the bass: root position first.
  WithBass,
  // The chord above a bass it does not hold: the chord its notes form fully comes
  // first, whichever of them lies lowest.
  AboveBass,
};

auto RankKey(const Candidate& c, Ranking ranking) {
  const ChordQualityRow& q = *c.name.quality;
  const int inversion = c.name.RootPosition() ? 0 : 1;
  const bool withBass = ranking == Ranking::WithBass;
  const int interval = (c.name.root - c.name.bass + 12) % 12;
  return std::make_tuple(withBass ? inversion : c.name.omissions,
                         withBass ? c.name.omissions : inversion, q.Own() ? 0 : 1, q.Alterations(),
                         q.intervals.size(), c.selected ? 0 : 1, c.row, interval);
}

// Every root and quality that fits the notes of `mask` with `bass` lowest, ranked.
std::vector<Candidate> Fits(PitchMask mask, NoteNumber bass,
                            const std::optional<ChordSelection>& selected, Ranking ranking) {
  std::vector<Candidate> fits;
  const int distinct = std::popcount(mask);
  if (distinct < 2) {
    return fits;
  }
  const ChordQualityRow* selectedQuality =
      selected ? QualityOf(selected->ChordType, selected->ChordMode) : nullptr;
  const auto qualities = ChordQualities();
  for (NoteNumber root = 1; root <= 12; ++root) {
    if ((mask & Bit(root)) == 0) {
      continue;
    }
    const PitchMask played = Relative(mask, root);
    for (std::size_t i = 0; i < qualities.size(); ++i) {
      const ChordQualityRow& q = qualities[i];
      const auto all = static_cast<PitchMask>(q.intervals.PitchClasses().Bits());
      const auto required = static_cast<PitchMask>(all & ~q.mayBeAbsent.PitchClasses().Bits());
      // Only the power chord is named from two notes.
      const bool sizeFits = distinct > 2 || q.intervals.size() == 2;
      if (!sizeFits || (played & ~all) != 0 || (required & ~played) != 0) {
        continue;
      }
      Candidate c;
      c.name = {.root = root,
                .quality = &q,
                .bass = bass,
                .overBass = false,
                .omissions = std::popcount(static_cast<unsigned>(all & ~played))};
      c.row = i;
      c.selected = &q == selectedQuality && root == selected->Tonic;
      fits.push_back(c);
    }
  }
  std::sort(fits.begin(), fits.end(), [ranking](const Candidate& a, const Candidate& b) {
    return RankKey(a, ranking) < RankKey(b, ranking);
  });
  return fits;
}

}  // namespace

std::vector<ChordName> NameChord(std::span<const NoteNumber> lowestFirst,
                                 const std::optional<ChordSelection>& selected) {
  std::vector<ChordName> names;
  if (lowestFirst.empty()) {
    return names;
  }
  const NoteNumber bass = lowestFirst.front();
  for (const Candidate& c : Fits(MaskOf(lowestFirst), bass, selected, Ranking::WithBass)) {
    names.push_back(c.name);
  }

  // A bass under a chord that does not hold it: the best name of the chord the
  // notes above it form, over the bass ("C/F"). Two notes above a bass are not
  // taken for a chord.
  const auto above = lowestFirst.subspan(1);
  const PitchMask aboveMask = MaskOf(above);
  if ((aboveMask & Bit(bass)) != 0 || std::popcount(aboveMask) < 3) {
    return names;
  }
  const auto upper = Fits(aboveMask, above.front(), selected, Ranking::AboveBass);
  if (upper.empty()) {
    return names;
  }
  ChordName over = upper.front().name;
  over.bass = bass;
  over.overBass = true;
  // The bass may be a note the chord leaves out (the eleventh of a 13): then the
  // name already stands among those that hold it.
  const bool named = std::any_of(names.begin(), names.end(), [&](const ChordName& n) {
    return n.root == over.root && n.quality == over.quality;
  });
  if (!named) {
    names.push_back(over);
  }
  return names;
}

std::string NoteSymbol(NoteNumber note, SiLetter si) {
  std::string symbol(TonicLetter(note, si));
  if (IsSharp(note)) {
    symbol += '#';
  }
  return symbol;
}

std::string ChordNameSymbol(const ChordName& name, SiLetter si) {
  std::string symbol = NoteSymbol(name.root, si);
  if (name.quality != nullptr) {
    symbol += name.quality->symbol;
  }
  if (!name.RootPosition()) {
    symbol += '/';
    symbol += NoteSymbol(name.bass, si);
  }
  return symbol;
}

std::vector<std::string> ChordNameSymbols(std::span<const ChordName> names, SiLetter si) {
  std::vector<std::string> symbols;
  symbols.reserve(names.size());
  for (const ChordName& n : names) {
    symbols.push_back(ChordNameSymbol(n, si));
  }
  return symbols;
}

bool NamesSelection(const ChordName& name, const ChordSelection& selection) {
  return name.root == selection.Tonic &&
         name.quality == QualityOf(selection.ChordType, selection.ChordMode);
}

NameAgainstSelection CompareWithSelection(const ChordName& name, const ChordSelection& selection,
                                          SiLetter si) {
  const std::string symbol = ChordNameSymbol(name, si);
  if (!NamesSelection(name, selection)) {
    return {.agrees = {}, .differs = symbol};
  }
  ChordName withoutBass = name;
  withoutBass.bass = name.root;
  std::string agrees = ChordNameSymbol(withoutBass, si);
  return {.agrees = agrees, .differs = symbol.substr(agrees.size())};
}

std::string NoteNames(std::span<const NoteNumber> lowestFirst) {
  std::string text;
  PitchMask named = 0;
  for (NoteNumber n : lowestFirst) {
    if (n < 1 || n > 12 || (named & Bit(n)) != 0) {
      continue;
    }
    named |= Bit(n);
    text += text.empty() ? "" : " ";
    text += NoteName(n);
  }
  return text;
}

std::vector<NoteNumber> SoundingNotes(int stringCount, const PerString<std::uint8_t>& stringFret) {
  const auto& openKeys = OpenStringNotes(stringCount);
  std::vector<std::pair<int, NoteNumber>> keys;
  for (int s = stringCount; s >= 1; --s) {
    if (stringFret[s] != MutedFret) {
      const int key = openKeys[s] + stringFret[s];
      keys.emplace_back(key, NoteOfKey(key));
    }
  }
  // Strings in unison keep their order, the lower-numbered (higher-pitched) string last.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NoteNumber> notes;
  notes.reserve(keys.size());
  for (const auto& key : keys) {
    notes.push_back(key.second);
  }
  return notes;
}

}  // namespace velmora
