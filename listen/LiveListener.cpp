/*
 * Cuts incoming audio of any block size into hops for an onset detector, passes the same audio to
 * a tuner, and hands both results to another thread through atomics instead of locks. Readings
 * cross in ring_. Strum audio crosses in strum_, whose owner is told by strumState_: ArmStrum arms
 * it, an onset starts the capture, a full buffer makes it ready, and ReleaseStrum or another
 * ArmStrum gives it back.
 */
#include "LiveListener.h"

#include <algorithm>

namespace velmora::listen {

namespace {

// As the chord check of a recording finds its strum.
constexpr double kOnsetSilenceDb = -55.0;
constexpr double kOnsetGapMs = 100.0;
// aubio reports an onset a few hops after it; this reaches back far enough for that.
constexpr std::size_t kHistorySamples = 16384;

}  // namespace

LiveListener::LiveListener(unsigned sampleRate, std::size_t strumSamples)
    : tuner_(sampleRate),
      onsets_(sampleRate, AnalysisSizes{}, kOnsetSilenceDb, kOnsetGapMs),
      onsetHop_(onsets_.Hop()),
      history_(kHistorySamples),
      strum_(strumSamples) {}

void LiveListener::Feed(std::span<const float> samples) {
  tuner_.Feed(samples, [this](const PitchReading& reading) {
    const std::size_t head = ringHead_.load(std::memory_order_relaxed);
    const std::size_t next = (head + 1) % kRingSize;
    // One slot stays empty so that equal indices mean an empty ring; 256 slots thus hold 255
    // readings. When full, the newest reading is the one dropped. The release store comes after
    // the slot is written, so the reader never sees a half-written reading.
    if (next != ringTail_.load(std::memory_order_acquire)) {
      ring_[head] = reading;
      ringHead_.store(next, std::memory_order_release);
    }
  });
  while (!samples.empty()) {
    const std::size_t take = std::min(samples.size(), onsetHop_.size() - onsetFilled_);
    const auto part = samples.first(take);
    std::copy(part.begin(), part.end(),
              onsetHop_.begin() + static_cast<std::ptrdiff_t>(onsetFilled_));
    for (const float sample : part) {
      history_[historyNext_] = sample;
      historyNext_ = (historyNext_ + 1) % history_.size();
    }
    fed_ += static_cast<long>(take);
    onsetFilled_ += take;
    // Tested before ProcessOnsetHop, so the part that completes the onset's own hop is not added
    // twice: that call copies it from the history.
    if (strumState_.load(std::memory_order_relaxed) == kCapturing) {
      KeepStrumSamples(part);
    }
    samples = samples.subspan(take);
    if (onsetFilled_ == onsetHop_.size()) {
      onsetFilled_ = 0;
      ProcessOnsetHop();
    }
  }
}

void LiveListener::ProcessOnsetHop() {
  if (!onsets_.Process(onsetHop_)) {
    return;
  }
  int armed = kArmed;
  // An onset counts only when armed. The acquire pairs with the release in ArmStrum, so the reader
  // has finished with strum_ before it is overwritten.
  if (!strumState_.compare_exchange_strong(armed, kCapturing, std::memory_order_acquire)) {
    return;
  }
  // The audio from the onset up to now is in the history already.
  const long back =
      std::clamp<long>(fed_ - onsets_.LastOnset(), 0, static_cast<long>(history_.size()));
  strumFilled_ = 0;
  // historyNext_ is the place after the newest sample, so going back `back` places reaches the
  // onset. Adding the size first keeps the unsigned subtraction from wrapping below zero.
  std::size_t at =
      (historyNext_ + history_.size() - static_cast<std::size_t>(back)) % history_.size();
  for (long i = 0; i < back && strumFilled_ < strum_.size(); ++i) {
    strum_[strumFilled_++] = history_[at];
    at = (at + 1) % history_.size();
  }
  // If the history did not fill the strum, KeepStrumSamples goes on from strumFilled_ with the
  // next part fed.
  if (strumFilled_ == strum_.size()) {
    strumState_.store(kReady, std::memory_order_release);
  }
}

void LiveListener::KeepStrumSamples(std::span<const float> samples) {
  const std::size_t take = std::min(samples.size(), strum_.size() - strumFilled_);
  std::copy_n(samples.begin(), take, strum_.begin() + static_cast<std::ptrdiff_t>(strumFilled_));
  strumFilled_ += take;
  if (strumFilled_ == strum_.size()) {
    strumState_.store(kReady, std::memory_order_release);
  }
}

bool LiveListener::PopReading(PitchReading& reading) {
  const std::size_t tail = ringTail_.load(std::memory_order_relaxed);
  if (tail == ringHead_.load(std::memory_order_acquire)) {
    return false;
  }
  reading = ring_[tail];
  ringTail_.store((tail + 1) % kRingSize, std::memory_order_release);
  return true;
}

void LiveListener::Reset() {
  tuner_.Reset();
  // Moving the tail up to the head discards the waiting readings without touching the writer's
  // index. The strum's state is left alone.
  ringTail_.store(ringHead_.load(std::memory_order_acquire), std::memory_order_release);
}

void LiveListener::ArmStrum() {
  // A strum being kept is left to finish; it is thrown away when taken.
  int state = strumState_.load(std::memory_order_acquire);
  if (state == kIdle || state == kReady) {
    strumState_.compare_exchange_strong(state, kArmed, std::memory_order_acq_rel);
  }
}

// The span points into strum_ itself, so it must not be used after ReleaseStrum or a new ArmStrum,
// when the audio thread may write there again.
std::span<const float> LiveListener::ReadyStrum() const {
  if (strumState_.load(std::memory_order_acquire) != kReady) {
    return {};
  }
  return strum_;
}

void LiveListener::ReleaseStrum() {
  int ready = kReady;
  // Succeeds only from kReady, so a strum armed or being captured is not cancelled.
  strumState_.compare_exchange_strong(ready, kIdle, std::memory_order_acq_rel);
}

}  // namespace velmora::listen
