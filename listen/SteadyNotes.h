// The notes a recording holds steadily, as the tuner hears them one after another: what the
// chart tool's --listen prints.
#pragma once

#include <span>
#include <vector>

#include "core/Notes.h"

namespace velmora::listen {

struct SteadyNote {
  double time = 0;   // seconds from the start of the recording to the note's first reading
  double hz = 0;     // the median over the steady part of the note
  int key = 0;       // the nearest MIDI key
  double cents = 0;  // signed deviation from that key
  int string = 0;    // the nearest string of the guitar in use
};

struct ListenOptions {
  int stringCount = 6;
  double a4 = 440.0;
};

// A note counts once the tuner has held it for about 120 ms. Its steady part starts a second
// after its first reading (a plucked string is sharp while it is loud) or, for a shorter
// note, after its first third.
std::vector<SteadyNote> FindSteadyNotes(std::span<const float> samples, unsigned sampleRate,
                                        const ListenOptions& options);

}  // namespace velmora::listen
