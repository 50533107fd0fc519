// The fretboard model: how many strings and frets, where every string is played,
// the barre, the bass string, and the verdict on the fingering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ChordNaming.h"
#include "Defaults.h"
#include "Tuning.h"

namespace velmora {

struct FretboardState {
  std::uint8_t StringCount = kDefaultStringCount;  // 6 or 7
  std::uint8_t FretCount = kDefaultFretCount;  // 3..10: frets 0..FretCount are shown and searched
  StringTable FretNotes{};                     // the active tuning; all 0 until the first layout
  PerString<std::uint8_t> StringFret{};        // 0..FretCount or MutedFret
  // The note each string plays. A muted string holds kNoNote, so it can neither
  // stand in for a missing chord note nor count as a repeat.
  PerString<NoteNumber> VoicedNotes{};
  std::uint8_t BarreFret = 0;  // 0 = no barre; else frets BarreFret..FretCount stand in for 0..
  // The string that must carry the tonic while BassOnTonic is on: the
  // highest-numbered sounding string after a mute; 0 when every string is muted.
  std::uint8_t BassString = 0;
  bool BassOnTonic = kDefaultBassOnTonic;

  [[nodiscard]] bool IsMuted(int string) const { return StringFret[string] == MutedFret; }
  [[nodiscard]] int SoundingCount() const;
};

// The mute toggles at the ends of the strings: pressed exactly while the string is
// muted; disabled only when a mute click has left a single string sounding.
struct MuteButtons {
  PerString<bool> pressed{};
  PerString<bool> enabled = {true, true, true, true, true, true, true, true};
};

enum class StringMark { Normal, Red, Blue };

// What the analysis concludes about a fingering.
struct Verdict {
  std::string absentText;  // missing notes and the repeated sus note; empty = label hidden
  PerString<StringMark> marks{};
  // What the strings play, the lowest-pitched first, and the chord names that fit it, best first.
  std::vector<NoteNumber> sounding;
  std::vector<ChordName> soundingNames;
  bool play = false;  // automatic sound asks for the chord to be played
};

}  // namespace velmora
