// Notes rendered at exact moments on a fresh synthesiser, each on a channel of its own so that each
// can be detuned by its own pitch bend: the guitar as the tuner and the chord check hear it, for
// their tests and benchmarks.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "sound/fluidsynth/FluidSynthEngine.h"

namespace velmora {

struct RenderedNote {
  int key = 60;
  double cents = 0;  // detuned by pitch bend; within ±200, the default bend range
  double start = 0;  // seconds from the start of the render
  int velocity = 100;
};

class NoteRenderer {
 public:
  // Loads the first General MIDI SoundFont the program would find. With `effects` the
  // synthesiser's reverb and chorus are on, as in the program; without, every render of the
  // same notes gives the same samples.
  explicit NoteRenderer(double sampleRate = 44100.0, bool effects = false);

  [[nodiscard]] bool Valid() const { return loaded_; }
  [[nodiscard]] double SampleRate() const { return sampleRate_; }

  // The mono mix of the notes played with `program` (24 nylon, 25 steel), `seconds` long,
  // starting from silence. At most 16 notes, one channel each (channel 10, the drums, is
  // skipped).
  std::vector<float> Render(int program, std::span<const RenderedNote> notes, double seconds);

 private:
  double sampleRate_;
  bool effects_;
  std::filesystem::path soundFont_;
  bool loaded_ = false;
};

}  // namespace velmora
