#include "VoicingDifficulty.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace velmora {

StringCounts CountStrings(const Voicing& v) {
  StringCounts c;
  const auto& open = OpenStringNotes(v.StringCount);
  std::uint64_t keys = 0;  // the keys sounding, bit k for key k - 32
  for (int s = 1; s <= v.StringCount; ++s) {
    if (v.IsMuted(s)) {
      c.mutedAfterHigh += c.high != 0 ? 1 : 0;
      continue;
    }
    c.high = c.high == 0 ? s : c.high;
    c.low = s;
    ++c.sounding;
    const std::uint64_t key = std::uint64_t{1} << ((open[s] + v.StringFret[s] - 32) & 63);
    c.unisons += (keys & key) != 0 ? 1 : 0;
    keys |= key;
    const auto bit = static_cast<std::uint8_t>(1U << s);
    if (v.StringFret[s] == 0) {
      c.open |= bit;
    } else {
      c.onFret[static_cast<std::size_t>(v.StringFret[s] - v.lowestFret)] |= bit;
    }
  }
  return c;
}

VoicingFeatures MeasureVoicing(const Voicing& v, const Chord& chord, const StringCounts& c) {
  VoicingFeatures f;
  const int n = v.StringCount;
  f.unisons = c.unisons;
  f.bassMutes = n - c.low;
  // Past the highest sounding string, a muted string lies inside the chord or below it.
  f.innerMutes = c.mutedAfterHigh - f.bassMutes;

  f.fingers = v.fingers;
  f.fourthFinger = v.fingers >= kVoicingMaxFingers;
  f.barre = v.barre != 0;
  if (f.barre) {
    // Open strings before the barre's first string.
    const int first = c.onFret[0] == 0 ? 0 : std::countr_zero(c.onFret[0]);
    f.openBelowBarre = std::popcount(static_cast<std::uint8_t>(c.open & ((1U << first) - 1)));
  }
  f.span = v.Span();
  f.fullStretch = f.span >= kVoicingMaxSpan;
  f.position = std::max(0, v.lowestFret - 1);
  f.reach = std::max(0, v.highestFret - 3);

  // Two fingers on one fret with a string between them fretted further up the
  // neck cross each other. Across neighbouring strings the hand takes that in
  // its stride (D: xx0232); wider, it must twist. The widest such pair counts,
  // by its distance in strings beyond two. The barre's strings have no finger
  // of their own.
  std::uint8_t higher = 0;  // strings fretted above the fret looked at
  for (int k = kVoicingMaxSpan; k >= 0; --k) {
    const std::uint8_t here = c.onFret[static_cast<std::size_t>(k)];
    if (std::popcount(here) >= 2 && !(f.barre && k == 0)) {
      const int a = std::countr_zero(here);
      const int b = std::bit_width(here) - 1;
      const auto between = static_cast<std::uint8_t>(((1U << b) - 1) & ~((2U << a) - 1));
      if ((higher & between) != 0) {
        f.twist = std::max(f.twist, b - a - 2);
      }
    }
    higher |= here;
  }

  // A power chord is root, fifth and octave on neighbouring bass strings: the
  // strings above are meant to be silent. Every other chord wants the whole guitar.
  if (chord.ChordNotes.size() <= 2) {
    f.thinPowerChord = c.sounding < 3;
  } else {
    f.trebleMutes = c.high - 1;
    f.thin = std::max(0, 5 - c.sounding);
  }
  f.rootNotInBass = v.bass != chord.Tonic;
  return f;
}

int Difficulty(const VoicingFeatures& f, const DifficultyWeights& w) {
  return w.finger * f.fingers + w.fourthFinger * f.fourthFinger + w.barre * f.barre +
         w.openBelowBarre * f.openBelowBarre + w.span * f.span + w.fullStretch * f.fullStretch +
         w.position * f.position + w.reach * f.reach + w.twist * f.twist + w.unison * f.unisons +
         w.innerMute * f.innerMutes + w.bassMute * f.bassMutes + w.trebleMute * f.trebleMutes +
         w.thin * f.thin + w.thinPowerChord * f.thinPowerChord + w.rootNotInBass * f.rootNotInBass;
}

void RankVoicings(std::vector<Voicing>& list, const Chord& chord) {
  int hardest = 0;
  for (Voicing& v : list) {
    v.difficulty = std::max(0, v.difficulty);
    hardest = std::max(hardest, v.difficulty);
  }
  // A counting sort by difficulty: equal difficulties keep the order they came in.
  std::vector<std::size_t> start(static_cast<std::size_t>(hardest) + 2, 0);
  for (const Voicing& v : list) {
    ++start[static_cast<std::size_t>(v.difficulty) + 1];
  }
  for (std::size_t d = 1; d < start.size(); ++d) {
    start[d] += start[d - 1];
  }
  std::vector<Voicing> ranked(list.size());
  for (const Voicing& v : list) {
    ranked[start[static_cast<std::size_t>(v.difficulty)]++] = v;
  }
  // The chord is first shown on its root whenever it can be.
  const auto rooted = std::find_if(ranked.begin(), ranked.end(),
                                   [&](const Voicing& v) { return v.bass == chord.Tonic; });
  if (rooted != ranked.end()) {
    std::rotate(ranked.begin(), rooted, rooted + 1);
  }
  list = std::move(ranked);
}

}  // namespace velmora
