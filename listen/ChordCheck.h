// The chord check: from the first half second of a strum, which strings of the fingering on
// the board sound their note (the exact pitch, octave included), which do not, and which
// muted string sounds all the same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "FrequencyLevels.h"
#include "NotePitch.h"
#include "core/Tuning.h"

namespace velmora::listen {

// What the fingering on the board should sound like.
struct ChordExpectation {
  int stringCount = 6;
  PerString<int> key{};      // the MIDI key of each sounding string; 0 for a muted one
  PerString<int> openKey{};  // the key of each open string of the guitar
  double a4 = kDefaultA4;
};

// The keys the play sequence would play for this fingering, string by string.
ChordExpectation ExpectFingering(int stringCount, const PerString<std::uint8_t>& stringFret,
                                 double a4 = kDefaultA4);

enum class StringHearing {
  Ok,       // a sounding string whose note is heard
  Missing,  // a sounding string whose note is not heard
  Wrong,    // a sounding string heard on another note, or a muted string that sounds
  Muted,    // a muted string that is silent
};

struct StringCheck {
  StringHearing hearing = StringHearing::Muted;
  int expected = 0;  // the key the string should sound; 0 for a muted string
  int heard = 0;     // for Wrong, the key heard in its place
};

struct ChordCheckResult {
  bool strumHeard = false;  // false: no strum was found, and nothing else is filled in
  PerString<StringCheck> strings{};
  std::vector<int> heard;    // the keys heard, lowest first, overtones left out
  std::vector<int> missing;  // the expected keys not heard, lowest first
  double strumTime = 0;      // seconds from the start of what was given to the strum
};

class ChordChecker {
 public:
  explicit ChordChecker(unsigned sampleRate);

  // The part of a strum the check looks at: from 20 ms after the onset (past the pick's
  // noise) for 450 ms, while every string still rings.
  static constexpr double kSkipSeconds = 0.02;
  static constexpr double kWindowSeconds = 0.45;
  // How much audio from the onset on a check needs.
  [[nodiscard]] std::size_t StrumSamples() const;
  [[nodiscard]] unsigned SampleRate() const { return sampleRate_; }

  // `strum` starts at the strum's onset.
  ChordCheckResult CheckStrum(std::span<const float> strum, const ChordExpectation& expected);
  // Finds the first strum of a recording and checks it.
  ChordCheckResult CheckRecording(std::span<const float> samples, const ChordExpectation& expected);

 private:
  unsigned sampleRate_;
  FrequencyLevels spectrum_;
};

// The first onset in the samples, as a sample index; -1 when there is none.
long FindOnset(std::span<const float> samples, unsigned sampleRate);

}  // namespace velmora::listen
