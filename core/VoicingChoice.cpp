// The voicings of the chord as the board offers them: the list, laying one of
// it on the board, and going through it voicing by voicing.
#include <algorithm>

#include "ChordEngine.h"

namespace velmora {

const std::vector<Voicing>& ChordEngine::Voicings() const {
  if (voicingsStale_) {
    voicings_ = VoicingList(chord_, board_.StringCount, board_.BassOnTonic);
    voicingsStale_ = false;
  }
  return voicings_;
}

void ChordEngine::RenewVoicings() {
  const VoicingsFor now{chord_.ChordNotes, chord_.ExclusiveNote, board_.StringCount,
                        board_.BassOnTonic};
  if (now == voicingsFor_) {
    return;
  }
  voicingsFor_ = now;
  voicingsStale_ = true;
  lastLaid_.reset();
  Notify([](ChordEngineObserver& o) { o.VoicingsChanged(); });
}

void ChordEngine::ForgetLaidVoicing() {
  if (laid_) {
    laid_.reset();
    Notify([](ChordEngineObserver& o) { o.LaidVoicingChanged(); });
  }
}

void ChordEngine::RestoreFretCount() {
  if (board_.FretCount != fretSetting_) {
    board_.FretCount = static_cast<std::uint8_t>(fretSetting_);
    Notify([](ChordEngineObserver& o) { o.FretCountChanged(); });
  }
}

void ChordEngine::LayVoicing(std::size_t index) {
  const auto& list = Voicings();
  if (index >= list.size()) {
    return;
  }
  const Voicing v = list[index];
  if (v.highestFret > board_.FretCount) {
    board_.FretCount = v.highestFret;
    Notify([](ChordEngineObserver& o) { o.FretCountChanged(); });
  }

  // The board's barre stands for the open strings too (every string plays from
  // it up), so it is laid only when no string of the voicing is open; otherwise
  // each string of the barre shows its own finger.
  const bool openString =
      std::any_of(v.StringFret.begin() + 1, v.StringFret.begin() + board_.StringCount + 1,
                  [](std::uint8_t fret) { return fret == 0; });
  board_.BarreFret = openString ? 0 : v.barre;
  board_.BassString = 0;
  for (int s = 1; s <= board_.StringCount; ++s) {
    const std::uint8_t fret = v.StringFret[s];
    board_.StringFret[s] = fret;
    board_.VoicedNotes[s] = fret == MutedFret ? kNoNote : board_.FretNotes[s][fret];
    mutes_.pressed[s] = fret == MutedFret;
    mutes_.enabled[s] = true;
    // As after a mute: the bass string is the highest-numbered one sounding.
    if (fret != MutedFret) {
      board_.BassString = static_cast<std::uint8_t>(s);
    }
  }
  for (int s = 1; s <= board_.StringCount; ++s) {
    Notify([s](ChordEngineObserver& o) { o.StringChanged(s); });
  }
  Notify([](ChordEngineObserver& o) { o.MuteButtonsChanged(); });
  Notify([](ChordEngineObserver& o) { o.BarreChanged(); });

  laid_ = index;
  lastLaid_ = index;
  Notify([](ChordEngineObserver& o) { o.LaidVoicingChanged(); });
  AnalyzeVoicing();
}

void ChordEngine::LayNextVoicing() {
  const std::size_t next = lastLaid_ ? *lastLaid_ + 1 : 0;
  if (next < Voicings().size()) {
    LayVoicing(next);
  }
}

void ChordEngine::LayPreviousVoicing() {
  if (lastLaid_ && *lastLaid_ > 0) {
    LayVoicing(*lastLaid_ - 1);
  }
}

}  // namespace velmora
