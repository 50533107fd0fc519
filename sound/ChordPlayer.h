// Turns a fingering into sound: builds its play sequence and hands it to a fresh worker,
// never making the user-interface thread wait for the sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "MIDIseq.h"
#include "PlaySequence.h"
#include "SndThread.h"
#include "core/Tuning.h"

namespace velmora {

class ChordPlayer {
 public:
  // Both must outlive the player; the window keeps them as members declared before it.
  ChordPlayer(MidiSeq& midi, TMidiPlayer& player);
  ChordPlayer(const ChordPlayer&) = delete;
  ChordPlayer& operator=(const ChordPlayer&) = delete;
  // Shutdown.
  ~ChordPlayer();

  // Run on the user-interface thread each time the output has been found open at the start of
  // a playback, before the voice is chosen; the window puts UpdateSoundControls here.
  void SetOpenedHook(std::function<void()> hook) { openedHook_ = std::move(hook); }

  // Opens the output if needed (and returns silently when it cannot), selects the voice,
  // builds the play sequence and starts a new worker on it. The worker of the previous
  // playback is asked to stop and not waited for.
  void PlayChord(int stringCount, const PerString<std::uint8_t>& stringFret, bool arpeggioMode,
                 std::uint8_t voiceProgram);

  // Stops every worker and waits for each, so that nothing is sent after it returns. The
  // window calls it before MidiClose.
  void Shutdown();
  // Waits until every worker has ended by itself. For tools and tests; the window never waits.
  void WaitUntilSilent();

  // The sequence built by the last PlayChord that reached the output.
  [[nodiscard]] const PlaySequence& LastSequence() const { return lastSequence_; }
  // Workers not yet released: the current one and those asked to stop that have not been
  // reaped. Ended workers are released at the next PlayChord or Shutdown.
  [[nodiscard]] std::size_t WorkerCount() const { return retired_.size() + (soundThread_ ? 1 : 0); }
  // True when no worker is still playing or finishing its last event.
  [[nodiscard]] bool Silent() const;

 private:
  void ReapFinished();

  MidiSeq& midi_;
  TMidiPlayer& player_;
  std::function<void()> openedHook_;
  // The threads the workers run on; declared before them, so that it goes after them.
  ParkedThreads threads_;
  PlaySequence lastSequence_;
  std::unique_ptr<TSndThread> soundThread_;
  // Workers asked to stop. Each is joined once it has set its finished flag, which is its last
  // act, so the user-interface thread never waits on sound to release one.
  std::vector<std::unique_ptr<TSndThread>> retired_;
};

}  // namespace velmora
