// aubio's pitch and onset detectors, each created once with its buffer and hop sizes and then
// fed one hop of samples at a time, as aubio's own examples do. Nothing here allocates after
// construction, so both may run on the thread that delivers the audio.
#pragma once

#include <memory>
#include <span>

namespace velmora::listen {

// The analysis sizes every part of the listening uses, in samples.
struct AnalysisSizes {
  // 2048 samples hold more than three periods of the seven-string guitar's low Ре (73 Hz) at
  // 48 kHz, which yinfft needs; a hop of 512 gives a reading every 11 ms at 44.1 kHz.
  unsigned buffer = 2048;
  unsigned hop = 512;
};

struct PitchFrame {
  double hz = 0;          // 0 when the hop was silent or no period was found
  double confidence = 0;  // aubio's own, 0..1
};

class PitchDetector {
 public:
  // yinfast, with its silence gate at `silenceDb` (aubio's level of the hop, dB of full scale).
  PitchDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb);
  ~PitchDetector();
  PitchDetector(const PitchDetector&) = delete;
  PitchDetector& operator=(const PitchDetector&) = delete;

  [[nodiscard]] bool Valid() const { return state_ != nullptr; }
  [[nodiscard]] unsigned Hop() const { return hop_; }
  // Exactly Hop() samples.
  PitchFrame Process(std::span<const float> hop);

 private:
  struct State;
  std::unique_ptr<State> state_;
  unsigned hop_;
};

class OnsetDetector {
 public:
  // aubio's "hfc" detector (high-frequency content: a strum's pick noise stands out), with its
  // silence gate at `silenceDb` and onsets at least `minGapMs` apart.
  OnsetDetector(unsigned sampleRate, AnalysisSizes sizes, double silenceDb, double minGapMs);
  ~OnsetDetector();
  OnsetDetector(const OnsetDetector&) = delete;
  OnsetDetector& operator=(const OnsetDetector&) = delete;

  [[nodiscard]] bool Valid() const { return state_ != nullptr; }
  [[nodiscard]] unsigned Hop() const { return hop_; }
  // Exactly Hop() samples. True when an onset was found; LastOnset() then tells where.
  bool Process(std::span<const float> hop);
  // The sample, counted from the first one fed, where the last onset lies (aubio corrects
  // for its own delay).
  [[nodiscard]] long LastOnset() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  unsigned hop_;
};

}  // namespace velmora::listen
