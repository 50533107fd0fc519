#include "ChordPlayer.h"

#include <algorithm>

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
  soundThread_ = std::make_unique<TSndThread>(midi_, player_, lastSequence_, NoteDelay, &threads_);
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
