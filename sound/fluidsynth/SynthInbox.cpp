/*
 * Queues synthesiser messages under a lock and hands them over in batches. Senders append to one
 * vector; Deliver swaps it with a second one and applies the batch after releasing the lock, so
 * senders do not wait for the synthesiser.
 */
#include "SynthInbox.h"

#include <algorithm>

#include "sound/ShortMessage.h"

namespace velmora {

namespace {

// Some hundreds of chords: far more than arrive between two blocks while the server plays.
constexpr std::size_t kCapacity = 4096;

}  // namespace

SynthInbox::SynthInbox() {
  posted_.reserve(kCapacity);
  delivering_.reserve(kCapacity);
}

bool SynthInbox::Add(Entry entry) {
  const std::scoped_lock lock(lock_);
  if (posted_.size() >= kCapacity) {
    return false;
  }
  posted_.push_back(entry);
  return true;
}

bool SynthInbox::Post(std::uint32_t message) {
  return Add({Kind::Message, message});
}

bool SynthInbox::PostReset() {
  return Add({Kind::Reset, 0});
}

void SynthInbox::PostNewChord() {
  const std::scoped_lock lock(lock_);
  // Resets and messages that are not note-ons stay, in their order, so notes already sounding
  // still get their note-offs.
  std::erase_if(posted_,
                [](const Entry& e) { return e.kind == Kind::Message && IsNoteOn(e.message); });
}

void SynthInbox::Deliver(FluidSynthEngine& engine) {
  {
    const std::unique_lock lock(lock_, std::try_to_lock);
    if (!lock.owns_lock() || posted_.empty()) {
      return;
    }
    std::swap(posted_, delivering_);
  }
  for (const Entry& entry : delivering_) {
    if (entry.kind == Kind::Reset) {
      engine.SilenceAll();
    } else {
      engine.Apply(entry.message);
    }
  }
  // Emptied but with its capacity kept, ready for the next swap.
  delivering_.clear();
}

void SynthInbox::Clear() {
  const std::scoped_lock lock(lock_);
  posted_.clear();
}

}  // namespace velmora
