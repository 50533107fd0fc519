// The search for a fingering: every string takes the lowest wanted fret from the
// barre up, or, when clicked, the next wanted fret above the one it has.
#include "ChordEngine.h"

namespace velmora {

void ChordEngine::PlaceString(int string, int startFret, const NoteSet& wanted) {
  if (!ValidString(string)) {
    return;
  }
  auto& fret = board_.StringFret[string];
  fret = MutedFret;
  // With every other string muted there is no bass string: the string placed
  // now is the one to carry the bass, and a failed search hands it on as usual.
  if (board_.BassString == 0) {
    board_.BassString = static_cast<std::uint8_t>(string);
  }

  // The bass string looks for the tonic alone while the bass is to play it.
  NoteSet set = wanted;
  if (board_.BassOnTonic && string == board_.BassString && set == chord_.ChordNotes) {
    set = NoteSet{chord_.Tonic};
  }

  const int barre = board_.BarreFret;
  const int fretCount = board_.FretCount;
  // A muted string (fret 100 + 1) or one on the top fret starts again at the barre.
  int b = startFret > fretCount || startFret < 0 ? barre : startFret;
  // With the barre beyond the last fret shown no fret can be tried: the string stays muted.
  if (fretCount >= barre) {
    // Visits every fret of barre..fretCount once: start, start + 1, ..., the
    // top fret, then from the barre up; so the string's own fret is tried last.
    for (int tries = fretCount - barre + 1; tries > 0; --tries) {
      if (set.Contains(board_.FretNotes[string][b])) {
        fret = static_cast<std::uint8_t>(b);
        break;
      }
      b = (b + 1) % (fretCount + 1);
      if (b < barre) {
        b = barre;
      }
    }
  }

  if (fret == MutedFret) {
    board_.VoicedNotes[string] = kNoNote;
    MuteString(string);
  } else {
    board_.VoicedNotes[string] = board_.FretNotes[string][fret];
    Notify([string](ChordEngineObserver& o) { o.StringChanged(string); });
  }
}

void ChordEngine::MuteString(int string) {
  // The new bass string is the highest-numbered string still sounding; none when
  // every string is muted.
  int bass = board_.StringCount;
  while (bass >= 1 && board_.IsMuted(bass)) {
    --bass;
  }
  board_.BassString = static_cast<std::uint8_t>(bass);
  mutes_.pressed[string] = true;
  Notify([string](ChordEngineObserver& o) { o.StringChanged(string); });
}

void ChordEngine::RecalcChord() {
  ForgetLaidVoicing();
  for (int s = 1; s <= board_.StringCount; ++s) {
    mutes_.enabled[s] = true;
    mutes_.pressed[s] = false;
  }
  Notify([](ChordEngineObserver& o) { o.MuteButtonsChanged(); });

  BuildChordNotes(selection_, chord_);
  RenewVoicings();
  board_.BassString = board_.StringCount;
  // Every string counts as sounding until its turn, so the previous fingering
  // leaves no trace: a mute on the way hands the bass to the next string up,
  // which then looks for the tonic too, and nothing sounds below the bass string.
  for (int s = 1; s <= board_.StringCount; ++s) {
    board_.StringFret[s] = board_.BarreFret;
  }
  // From the lowest-pitched string up.
  for (int s = board_.StringCount; s >= 1; --s) {
    PlaceString(s, board_.BarreFret, chord_.ChordNotes);
  }
  AnalyzeVoicing();
}

}  // namespace velmora
