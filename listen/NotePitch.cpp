/*
 * Converts between frequencies, MIDI keys and cents on an equal-tempered scale built on a chosen
 * A4, and uses the results to name keys and pick strings; frequencies must be positive for the
 * logarithms.
 */
#include "NotePitch.h"

#include <cmath>
#include <limits>

#include "core/Tuning.h"

namespace velmora::listen {

double KeyFrequency(double key, double a4) {
  return a4 * std::exp2((key - kA4Key) / 12.0);
}

double CentsBetween(double hz, double reference) {
  return 1200.0 * std::log2(hz / reference);
}

NearestKey NearestKeyOf(double hz, double a4) {
  const double key = kA4Key + 12.0 * std::log2(hz / a4);
  const auto nearest = static_cast<int>(std::lround(key));
  // With A4 at 440, 450 Hz gives key 69.389, so key 69 and 38.9 cents.
  return {nearest, 100.0 * (key - nearest)};
}

std::string KeyName(int key, SiLetter si) {
  const NoteNumber note = NoteOfKey(key);
  std::string name(TonicLetter(note, si));
  if (IsSharp(note)) {
    name += '#';
  }
  // MIDI key 60 is C4.
  return name + std::to_string(key / 12 - 1);
}

int NearestString(double hz, int stringCount, double a4) {
  const auto open = OpenStringNotes(stringCount);
  int best = 1;
  double bestCents = std::numeric_limits<double>::max();
  for (int s = 1; s <= stringCount && s <= kMaxStrings; ++s) {
    const double cents = std::abs(CentsBetween(hz, KeyFrequency(open[s], a4)));
    // Strictly less, so on a tie the lower string number stays.
    if (cents < bestCents) {
      bestCents = cents;
      best = s;
    }
  }
  return best;
}

}  // namespace velmora::listen
