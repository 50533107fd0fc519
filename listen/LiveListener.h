// The listening that runs on the thread that delivers audio (a capture's), and what it hands the
// user-interface thread: every hop's tuner reading through a ring with one writer and one reader,
// and the audio of a strum once one is heard after the check asked for it. Nothing on the audio
// side allocates or waits after construction.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

#include "AubioDetectors.h"
#include "Tuner.h"

namespace velmora::listen {

class LiveListener {
 public:
  // `strumSamples`: how much audio from a strum's onset on the check needs.
  LiveListener(unsigned sampleRate, std::size_t strumSamples);

  [[nodiscard]] bool Valid() const { return tuner_.Valid() && onsets_.Valid(); }
  [[nodiscard]] unsigned SampleRate() const { return tuner_.SampleRate(); }

  // --- The audio thread ----------------------------------------------------------------------
  void Feed(std::span<const float> samples);

  // --- The user-interface thread -------------------------------------------------------------
  // The oldest reading not yet taken; false when there is none. Readings the reader was too slow
  // for are dropped, never waited for.
  bool PopReading(PitchReading& reading);
  // Forgets the tuner's note and the readings not yet taken; for a new source. Call it while
  // nothing feeds the listener.
  void Reset();
  // The next onset's audio is kept. A strum complete and not taken is thrown away; one still
  // being kept is finished and handed over instead.
  void ArmStrum();
  // The strum's audio, from its onset, once it is complete; empty until then. It stays as it is
  // until ReleaseStrum.
  [[nodiscard]] std::span<const float> ReadyStrum() const;
  void ReleaseStrum();

 private:
  enum StrumState : int { kIdle, kArmed, kCapturing, kReady };
  void ProcessOnsetHop();
  void KeepStrumSamples(std::span<const float> samples);

  Tuner tuner_;
  OnsetDetector onsets_;
  std::vector<float> onsetHop_;
  std::size_t onsetFilled_ = 0;
  long fed_ = 0;  // samples fed so far, the audio thread's clock

  // The latest samples, for the stretch between an onset and the hop that reported it.
  std::vector<float> history_;
  std::size_t historyNext_ = 0;

  static constexpr std::size_t kRingSize = 256;
  std::array<PitchReading, kRingSize> ring_{};
  std::atomic<std::size_t> ringHead_{0};  // written by the audio thread
  std::atomic<std::size_t> ringTail_{0};  // written by the user-interface thread

  std::vector<float> strum_;
  std::size_t strumFilled_ = 0;
  std::atomic<int> strumState_{kIdle};
};

}  // namespace velmora::listen
