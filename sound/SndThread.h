// The playback worker: plays its own copy of a play sequence through the MIDI output.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "MIDIseq.h"
#include "ParkedThreads.h"
#include "PlaySequence.h"

namespace velmora {

class TSndThread {
 public:
  // Created without starting, so the caller can keep it before it runs. It runs on a thread
  // of its own, or on one of `threads` if given (which must outlive it).
  TSndThread(MidiSeq& midi, const TMidiPlayer& player, PlaySequence sequence, int pauseMs,
             ParkedThreads* threads = nullptr);
  TSndThread(const TSndThread&) = delete;
  TSndThread& operator=(const TSndThread&) = delete;
  // Asks the worker to stop and waits for it (one event at most).
  ~TSndThread();

  // Pauses are counted from `begun` rather than from the start of the worker: the caller has
  // played what comes before the first pause itself. Before Start().
  void CountPausesFrom(std::chrono::steady_clock::time_point begun) { begun_ = begun; }
  void Start();
  // One event of a play sequence other than a pause, as the worker performs it.
  static void Perform(MidiSeq& midi, const TMidiPlayer& player, std::uint8_t event);
  // Asks the worker to stop; it ends after the event it is performing, so a pause always
  // finishes. Does not wait.
  void RequestStop();
  // Waits until the worker has ended (at once when it was never started).
  void Join();
  // True once the worker has performed its last event or seen the stop request. It is the
  // worker's last act, so joining a finished worker returns without waiting for sound.
  [[nodiscard]] bool Finished() const { return finished_.load(std::memory_order_acquire); }

  [[nodiscard]] int PauseMs() const { return pauseMs_; }
  [[nodiscard]] const PlaySequence& Sequence() const { return sequence_; }

 private:
  void Execute(const std::stop_token& stop);
  // Waits until one more pause has passed since the worker started, counted from a running
  // deadline rather than from now, so that the time spent sending does not add up along an
  // arpeggio. A worker that has fallen behind by a whole pause goes on at once.
  void WaitMs(int ms);

  MidiSeq& midi_;
  const TMidiPlayer& player_;
  const PlaySequence sequence_;
  const int pauseMs_;
  std::chrono::steady_clock::time_point begun_{};
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> finished_{false};
  bool started_ = false;
  // Its own stop source rather than the thread's, so a stop asked before the start holds.
  std::stop_source stopSource_;
  ParkedThreads* threads_;
  // On a parked thread, the end is awaited through these rather than a join.
  std::mutex endLock_;
  std::condition_variable ended_;
  // Last, so that the thread is joined before the members it uses go.
  std::thread thread_;
};

}  // namespace velmora
