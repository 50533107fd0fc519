// Changes made by hand: string clicks, mute buttons, the barre and the bass on the tonic.
#include <algorithm>

#include "ChordEngine.h"

namespace velmora {

void ChordEngine::StrunClick(int string) {
  if (!ValidString(string)) {
    return;
  }
  ForgetLaidVoicing();
  const int next = board_.StringFret[string] + 1;
  // The bass string and every lower-pitched one may only play the tonic.
  if (board_.BassOnTonic && string >= board_.BassString) {
    PlaceString(string, next, NoteSet{chord_.Tonic});
  } else {
    PlaceString(string, next, chord_.ChordNotes);
  }
  if (!board_.IsMuted(string)) {
    mutes_.pressed[string] = false;
    Notify([string](ChordEngineObserver& o) { o.StringChanged(string); });
  }
  AnalyzeVoicing();
}

void ChordEngine::ClickMuteButton(int string) {
  if (!ValidString(string) || !mutes_.enabled[string]) {
    return;
  }
  OffClick(string, !mutes_.pressed[string]);
}

void ChordEngine::OffClick(int string, bool pressed) {
  if (!ValidString(string)) {
    return;
  }
  ForgetLaidVoicing();
  int before = board_.BassString;
  OffClickPass(string, pressed);
  // The bass follow-up: when the click moved the bass string, the new bass
  // string is made to reach the tonic; one that cannot is muted and the bass
  // moves on. Each failing pass mutes one more string, so this ends.
  while (board_.BassOnTonic && board_.BassString != before && board_.BassString != 0) {
    before = board_.BassString;
    OffClickPass(before, mutes_.pressed[before]);
  }
}

void ChordEngine::OffClickPass(int string, bool pressed) {
  mutes_.pressed[string] = pressed;
  for (int s = 1; s <= board_.StringCount; ++s) {
    mutes_.enabled[s] = true;
  }

  const int next = board_.StringFret[string] + 1;
  if (pressed) {
    // No fret matches the empty set, so the string is muted.
    PlaceString(string, next, NoteSet{});
  } else {
    if (string > board_.BassString) {
      board_.BassString = static_cast<std::uint8_t>(string);
    }
    PlaceString(string, next, chord_.ChordNotes);
    mutes_.pressed[string] = board_.IsMuted(string);
  }

  // The last sounding string cannot be muted by its button: with at most one
  // string sounding, every button not pressed is disabled.
  if (board_.SoundingCount() <= 1) {
    for (int s = 1; s <= board_.StringCount; ++s) {
      if (!mutes_.pressed[s]) {
        mutes_.enabled[s] = false;
      }
    }
  }
  Notify([](ChordEngineObserver& o) { o.MuteButtonsChanged(); });
  AnalyzeVoicing();
}

void ChordEngine::SetStringFret(int string, int fret) {
  if (!ValidString(string) || fret < 0 || fret > board_.FretCount) {
    return;
  }
  ForgetLaidVoicing();
  board_.StringFret[string] = static_cast<std::uint8_t>(fret);
  board_.VoicedNotes[string] = board_.FretNotes[string][fret];
  // A string below the bass string that starts to sound carries the bass now.
  if (string > board_.BassString) {
    board_.BassString = static_cast<std::uint8_t>(string);
  }
  mutes_.pressed[string] = false;
  // With two strings sounding again, every mute button may be pressed.
  if (board_.SoundingCount() > 1) {
    for (int s = 1; s <= board_.StringCount; ++s) {
      mutes_.enabled[s] = true;
    }
  }
  Notify([string](ChordEngineObserver& o) { o.StringChanged(string); });
  Notify([](ChordEngineObserver& o) { o.MuteButtonsChanged(); });
  AnalyzeVoicing();
}

void ChordEngine::StepStringFret(int string, int step) {
  if (!ValidString(string)) {
    return;
  }
  const int from = board_.IsMuted(string) ? 0 : board_.StringFret[string] + step;
  const int to = std::clamp(from, 0, static_cast<int>(board_.FretCount));
  if (board_.IsMuted(string) || to != board_.StringFret[string]) {
    SetStringFret(string, to);
  }
}

void ChordEngine::Lab1Click(int fret) {
  if (fret < 1 || fret > kMaxFret) {
    return;
  }
  ForgetLaidVoicing();
  if (fret == board_.BarreFret) {
    // Lifting the barre by its fret number keeps the fingering found with it.
    ClearBarre();
    return;
  }
  board_.BarreFret = static_cast<std::uint8_t>(fret);
  Notify([](ChordEngineObserver& o) { o.BarreChanged(); });
  RecalcChord();
}

void ChordEngine::BarreMarkerDblClick() {
  ClearBarre();
  RecalcChord();
}

void ChordEngine::N7Click() {
  board_.BassOnTonic = !board_.BassOnTonic;
  Notify([](ChordEngineObserver& o) { o.SelectionChanged(); });
  RecalcChord();
}

}  // namespace velmora
