#include "ChordPlayer.h"

#include <algorithm>
#include <chrono>

namespace velmora {

ChordPlayer::ChordPlayer(MidiSeq& midi, TMidiPlayer& player) : midi_(midi), player_(player) {}

ChordPlayer::~ChordPlayer() {
  Shutdown();
}

void ChordPlayer::PlayChord(int stringCount, const PerString<std::uint8_t>& stringFret,
                            bool arpeggioMode, std::uint8_t voiceProgram) {
  if (!midi_.MidiOpen(player_)) {
    return;
  }
  if (openedHook_) {
    openedHook_();
  }
  // A chord clicked a moment ago that has not sounded yet never will: this one replaces it.
  midi_.MidiNewChord();
  midi_.MidiProgramChange(player_, voiceProgram);
  // The notes of a chord ring on together, and so do those of the previous chord.
  player_.CutNotes = false;
  lastSequence_ = BuildPlaySequence(stringCount, stringFret, arpeggioMode);

  ReapFinished();
  if (soundThread_) {
    soundThread_->RequestStop();
    retired_.push_back(std::move(soundThread_));
  }
  // What sounds at once (a strum, an arpeggio's first note) goes out from here, as the program
  // change does, rather than waiting for the worker's thread to be woken and given a core; the
  // worker plays on from the first pause, its pauses counted from now.
  const auto begun = std::chrono::steady_clock::now();
  const auto firstPause = std::find(lastSequence_.begin(), lastSequence_.end(), kPauseEvent);
  for (auto event = lastSequence_.begin(); event != firstPause; ++event) {
    TSndThread::Perform(midi_, player_, *event);
  }
  soundThread_ = std::make_unique<TSndThread>(
      midi_, player_, PlaySequence(firstPause, lastSequence_.end()), NoteDelay, &threads_);
  soundThread_->CountPausesFrom(begun);
  soundThread_->Start();
}

void ChordPlayer::ReapFinished() {
  std::erase_if(retired_,
                [](const std::unique_ptr<TSndThread>& worker) { return worker->Finished(); });
  if (soundThread_ && soundThread_->Finished()) {
    soundThread_.reset();
  }
}

void ChordPlayer::Shutdown() {
  if (soundThread_) {
    soundThread_->RequestStop();
    retired_.push_back(std::move(soundThread_));
  }
  for (auto& worker : retired_) {
    worker->RequestStop();
  }
  for (auto& worker : retired_) {
    worker->Join();
  }
  retired_.clear();
}

void ChordPlayer::WaitUntilSilent() {
  if (soundThread_) {
    soundThread_->Join();
  }
  for (auto& worker : retired_) {
    worker->Join();
  }
  ReapFinished();
}

bool ChordPlayer::Silent() const {
  const auto finished = [](const std::unique_ptr<TSndThread>& worker) {
    return worker->Finished();
  };
  return (!soundThread_ || soundThread_->Finished()) &&
         std::all_of(retired_.begin(), retired_.end(), finished);
}

}  // namespace velmora
