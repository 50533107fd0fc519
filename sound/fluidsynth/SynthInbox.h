// Messages for the synthesiser, posted from any thread and handed to it by the audio thread at
// the start of each block it renders: while the output plays, only that thread touches the
// synthesiser, so it never waits for a sender, and a chord replaced before its block is
// rendered is never played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "FluidSynthEngine.h"

namespace velmora {

class SynthInbox {
 public:
  SynthInbox();

  // False when the audio thread has not taken the messages for so long that the inbox is
  // full (the sound server stopped asking for audio): the message is not kept.
  bool Post(std::uint32_t message);
  bool PostReset();
  // A new chord begins: the note-ons posted before it and not yet rendered are dropped.
  void PostNewChord();
  // On the audio thread, before each block: gives the synthesiser what was posted, in order.
  // Should a sender hold the inbox at that moment, the messages wait for the next block rather
  // than the audio thread for the sender.
  void Deliver(FluidSynthEngine& engine);
  // Forgets what was not delivered.
  void Clear();

 private:
  enum class Kind : std::uint8_t { Message, Reset };
  struct Entry {
    Kind kind = Kind::Message;
    std::uint32_t message = 0;
  };
  bool Add(Entry entry);

  std::mutex lock_;
  std::vector<Entry> posted_;
  // The audio thread's own: swapped with the posted ones, so that it never allocates.
  std::vector<Entry> delivering_;
};

}  // namespace velmora
