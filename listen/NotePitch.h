// Frequencies, MIDI keys and cents against a chosen A4, and which string of the guitar in use
// a pitch is nearest.
#pragma once

#include <string>

#include "core/Notes.h"
#include "core/Tuning.h"  // NoteOfKey

namespace velmora::listen {

inline constexpr double kDefaultA4 = 440.0;
inline constexpr double kMinA4 = 430.0;
inline constexpr double kMaxA4 = 450.0;
inline constexpr int kA4Key = 69;

// The frequency of a MIDI key (fractional keys allowed) when A4 sounds at `a4` Hz.
double KeyFrequency(double key, double a4 = kDefaultA4);
// How far `hz` lies above `reference`, in cents; negative below.
double CentsBetween(double hz, double reference);

struct NearestKey {
  int key = 0;         // the MIDI key nearest the pitch
  double cents = 0.0;  // the pitch's deviation from that key, -50..50
};
NearestKey NearestKeyOf(double hz, double a4 = kDefaultA4);

// The Latin name of a key with its octave, Си written with the program's letter: "E2", "H3",
// "F#4".
std::string KeyName(int key, SiLetter si);

// The string of the guitar in use (6 or 7 strings) whose open pitch lies nearest `hz`.
int NearestString(double hz, int stringCount, double a4 = kDefaultA4);

}  // namespace velmora::listen
