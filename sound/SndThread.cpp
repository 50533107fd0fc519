#include "SndThread.h"

#include <algorithm>

namespace velmora {

TSndThread::TSndThread(MidiSeq& midi, const TMidiPlayer& player, PlaySequence sequence, int pauseMs,
                       ParkedThreads* threads)
    : midi_(midi),
      player_(player),
      sequence_(std::move(sequence)),
      pauseMs_(pauseMs),
      threads_(threads) {}

TSndThread::~TSndThread() {
  RequestStop();
  Join();
}

void TSndThread::Start() {
  // A worker runs its sequence once.
  if (started_) {
    return;
  }
  started_ = true;
  if (threads_ == nullptr) {
    thread_ = std::thread([this, stop = stopSource_.get_token()] {
      Execute(stop);
      finished_.store(true, std::memory_order_release);
    });
    return;
  }
  threads_->Run([this, stop = stopSource_.get_token()] {
    Execute(stop);
    // The last touch of this object: once the lock is let go, Join may return and the object
    // go with it.
    const std::scoped_lock lock(endLock_);
    finished_.store(true, std::memory_order_release);
    ended_.notify_all();
  });
}

void TSndThread::RequestStop() {
  stopSource_.request_stop();
}

void TSndThread::Join() {
  if (thread_.joinable()) {
    thread_.join();
    return;
  }
  if (started_ && threads_ != nullptr) {
    std::unique_lock lock(endLock_);
    ended_.wait(lock, [this] { return finished_.load(std::memory_order_acquire); });
  }
}

void TSndThread::Execute(const std::stop_token& stop) {
  if (!midi_.MidiOpened() || sequence_.empty()) {
    return;
  }
  deadline_ =
      begun_ != std::chrono::steady_clock::time_point{} ? begun_ : std::chrono::steady_clock::now();
  for (const std::uint8_t event : sequence_) {
    // Looked at only between events: a pause under way is never cut short.
    if (stop.stop_requested()) {
      return;
    }
    if (event == kPauseEvent) {
      WaitMs(pauseMs_);
    } else {
      Perform(midi_, player_, event);
    }
  }
}

void TSndThread::Perform(MidiSeq& midi, const TMidiPlayer& player, std::uint8_t event) {
  if (event == kResetEvent) {
    midi.MidiReset();
  } else {
    midi.MidiNoteOn(player, event);
  }
}

void TSndThread::WaitMs(int ms) {
  const auto now = std::chrono::steady_clock::now();
  deadline_ = std::max(deadline_ + std::chrono::milliseconds(ms), now);
  std::this_thread::sleep_until(deadline_);
}

}  // namespace velmora
