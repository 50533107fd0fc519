// The verdict on a fingering: the chord notes no string plays, a sus note
// played more than once, the bass string, and the name of what sounds.
#include <algorithm>

#include "ChordEngine.h"

namespace velmora {

void ChordEngine::AnalyzeVoicing() {
  const int n = board_.StringCount;
  const auto voiced = [&](NoteNumber note) {
    return std::find(board_.VoicedNotes.begin() + 1, board_.VoicedNotes.begin() + n + 1, note) !=
           board_.VoicedNotes.begin() + n + 1;
  };

  Verdict v;
  std::string missing;
  for (NoteNumber note : chord_.ChordNotes) {
    if (!voiced(note)) {
      missing += "  ";
      missing += velmora::NoteName(note);
    }
  }
  if (!missing.empty()) {
    v.absentText = "Недостающие ноты: " + missing + "\r";
  }

  const auto repeats = std::count(board_.VoicedNotes.begin() + 1,
                                  board_.VoicedNotes.begin() + n + 1, chord_.ExclusiveNote);
  if (repeats >= 2) {
    v.absentText += "Недопустимый повтор ноты  ";
    v.absentText += velmora::NoteName(chord_.ExclusiveNote);
    for (int s = 1; s <= n; ++s) {
      if (board_.VoicedNotes[s] == chord_.ExclusiveNote) {
        v.marks[s] = StringMark::Red;
      }
    }
  }

  // Blue comes last, so a bass string that is also a repeat shows blue.
  if (board_.BassOnTonic && ValidString(board_.BassString)) {
    v.marks[board_.BassString] = StringMark::Blue;
  }
  // Every change of the board ends here, so the name follows each of them.
  v.sounding = SoundingNotes(n, board_.StringFret);
  v.soundingNames = NameChord(v.sounding, selection_);
  v.play = autoSound_;
  verdict_ = std::move(v);

  Notify([](ChordEngineObserver& o) { o.VerdictChanged(); });
  if (verdict_.play) {
    Notify([](ChordEngineObserver& o) { o.PlayChord(); });
  }
}

}  // namespace velmora
