// How hard a voicing is to play and to hear as the chord, as a teacher weighs
// it when choosing which fingering to show first (docs/VOICINGS.md tells why
// each weight is what it is).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ChordFormulas.h"
#include "VoicingList.h"

namespace velmora {

// Points added for each feature; a voicing's difficulty is their sum.
struct DifficultyWeights {
  int finger = 8;           // every finger the hand needs, the barre counted once
  int fourthFinger = 9;     // the little finger as well: the whole hand is in use
  int barre = 14;           // laying a finger flat across strings
  int openBelowBarre = 8;   // every open string on the treble side of the barre, which the
                            // flat finger must stop short of
  int span = 5;             // every fret between the lowest and the highest fretted fret
  int fullStretch = 10;     // all four frets under the hand: the widest stretch there is
  int position = 3;         // every fret the hand sits above the first
  int reach = 3;            // every fret the highest finger reaches beyond the third
  int twist = 8;            // every string beyond two between two fingers on one fret with a
                            // finger further up the neck between them: the hand must twist
  int unison = 8;           // two strings sounding the very same pitch: one finger for nothing
  int innerMute = 43;       // a muted string between sounding ones, to be damped while strumming
  int bassMute = 6;         // a muted string below the lowest sounding one
  int trebleMute = 17;      // a muted string above the highest sounding one
  int thin = 10;            // every sounding string fewer than five
  int thinPowerChord = 17;  // a power chord on fewer strings than root, fifth and octave
  int rootNotInBass = 30;   // the lowest note is not the tonic
};

inline constexpr DifficultyWeights kDifficultyWeights{};

// What the difficulty weighs, counted on one voicing: each has its weight above.
struct VoicingFeatures {
  int fingers = 0;
  bool fourthFinger = false;
  bool barre = false;
  int openBelowBarre = 0;
  int span = 0;
  bool fullStretch = false;
  int position = 0;
  int reach = 0;
  int twist = 0;
  int unisons = 0;
  int innerMutes = 0;
  int bassMutes = 0;
  int trebleMutes = 0;
  int thin = 0;
  bool thinPowerChord = false;
  bool rootNotInBass = false;
};

// What one pass over the strings counts; the search counts it as it places them.
struct StringCounts {
  int sounding = 0;
  int high = 0;            // the highest-pitched sounding string (the lowest number)
  int low = 0;             // the highest-numbered sounding string
  int mutedAfterHigh = 0;  // muted strings numbered above `high`
  int unisons = 0;         // strings sounding the key of a higher-pitched string
  std::uint8_t open = 0;   // bit s for an open string s
  // Bit s of element k for string s fretted on the voicing's lowest fretted fret + k.
  std::array<std::uint8_t, kVoicingMaxSpan + 1> onFret{};
};

StringCounts CountStrings(const Voicing& voicing);

// Every feature of a voicing measured by the search (its frets, fingers, barre,
// frets reached and bass), from the strings as `counts` counted them.
VoicingFeatures MeasureVoicing(const Voicing& voicing, const Chord& chord,
                               const StringCounts& counts);

inline VoicingFeatures MeasureVoicing(const Voicing& voicing, const Chord& chord) {
  return MeasureVoicing(voicing, chord, CountStrings(voicing));
}

int Difficulty(const VoicingFeatures& features,
               const DifficultyWeights& weights = kDifficultyWeights);

inline int VoicingDifficulty(const Voicing& voicing, const Chord& chord,
                             const DifficultyWeights& weights = kDifficultyWeights) {
  return Difficulty(MeasureVoicing(voicing, chord), weights);
}

// Sorts easiest first by the difficulty each voicing holds; equal difficulties
// keep the order they came in (VoicingList's: the lower hand position first).
// Whenever the list holds a voicing with the tonic in the bass, the easiest of
// those opens it.
void RankVoicings(std::vector<Voicing>& list, const Chord& chord);

}  // namespace velmora
