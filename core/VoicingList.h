// Every playable fingering of a chord on the whole neck, easiest first.
//
// A voicing gives each string a fret 0..10 or mutes it. It is playable when
// every sounding string plays a chord note, the fretted frets lie within four
// frets, one hand's four fingers can hold it (a barre on the lowest fretted fret
// counting as one finger), at least three strings sound (two for a power chord)
// and the sus note sounds on one string at most. The list holds every playable
// voicing that leaves out the fewest chord notes (the fifth of a chord of four
// or more notes may always be left out), each once, ranked by VoicingDifficulty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ChordFormulas.h"
#include "Tuning.h"

namespace velmora {

// The highest fret a voicing may use, whatever the board shows.
inline constexpr int kVoicingMaxFret = kMaxFret;
// Fretted frets lie within this many frets of the lowest: highest - lowest <= 3.
inline constexpr int kVoicingMaxSpan = 3;
inline constexpr int kVoicingMaxFingers = 4;

struct Voicing {
  std::uint8_t StringCount = 6;
  PerString<std::uint8_t> StringFret{};  // strings 1..StringCount: 0..10 or MutedFret

  // What the search measured.
  // Four fingers or fewer fret one string each; a voicing that frets more strings
  // lays a barre on its lowest fret, which counts as one finger.
  std::uint8_t barre = 0;        // the fret of that barre; 0: none
  std::uint8_t fingers = 0;      // fingers needed, the barre counted once
  std::uint8_t lowestFret = 0;   // lowest fretted fret; 0 when every sounding string is open
  std::uint8_t highestFret = 0;  // highest fretted fret; 0 likewise
  std::uint8_t bassString = 0;   // the string of the lowest-pitched note
  NoteNumber bass = kNoNote;     // the lowest-pitched note
  NoteSet missing;     // chord notes no string plays, in chord order; the free fifth left out
  int difficulty = 0;  // VoicingDifficulty: lower is easier

  [[nodiscard]] bool IsMuted(int string) const { return StringFret[string] == MutedFret; }
  [[nodiscard]] bool IsFretted(int string) const {
    return !IsMuted(string) && StringFret[string] >= 1;
  }
  // Highest minus lowest fretted fret; 0 when at most one fret is fretted.
  [[nodiscard]] int Span() const { return highestFret - lowestFret; }
  [[nodiscard]] int SoundingCount() const;
  // The frets from the lowest-pitched string to string 1, x for a muted one,
  // as guitarists type them (FingeringText.h): "x32010", or with commas when a
  // fret has two digits: "x,10,12,12,11,10".
  [[nodiscard]] std::string Shape() const;

  friend bool operator==(const Voicing& a, const Voicing& b) {
    return a.StringCount == b.StringCount && a.StringFret == b.StringFret;
  }
};

// The ranked list of `chord` on the guitar with `stringCount` strings (6 or 7)
// in its tuning. With `bassOnTonic` only voicings whose lowest note is the tonic
// are playable. The list is empty when no voicing is playable.
std::vector<Voicing> VoicingList(const Chord& chord, int stringCount, bool bassOnTonic);

}  // namespace velmora
