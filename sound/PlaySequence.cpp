#include "PlaySequence.h"

namespace velmora {

PlaySequence BuildPlaySequence(int stringCount, const PerString<std::uint8_t>& stringFret,
                               bool arpeggioMode, std::string_view pattern) {
  const auto& open = OpenStringNotes(stringCount);
  // Only strings the guitar has sound (their open key is not 0). A fret beyond the board is
  // treated like a muted string: its key could wrap round the event byte into a pause or reset.
  const auto sounds = [&](int s) {
    return s >= 1 && s <= stringCount && s <= kMaxStrings && open[s] != 0 &&
           stringFret[s] != MutedFret && stringFret[s] <= kMaxFret;
  };
  const auto key = [&](int s) { return static_cast<std::uint8_t>(open[s] + stringFret[s]); };

  PlaySequence seq;
  if (!arpeggioMode) {
    for (int s = stringCount; s >= 1; --s) {
      if (sounds(s)) {
        seq.push_back(key(s));
      }
    }
    return seq;
  }

  for (char c : pattern) {
    if (c == '-') {
      seq.push_back(kPauseEvent);
    } else if (c == '!') {
      seq.push_back(kResetEvent);
    } else if (c >= '1' && c <= '7' && sounds(c - '0')) {
      seq.push_back(key(c - '0'));
    }
  }
  // Only one pause goes at each end: a muted string 6 still delays the arpeggio by one pause.
  if (!seq.empty() && seq.back() == kPauseEvent) {
    seq.pop_back();
  }
  if (!seq.empty() && seq.front() == kPauseEvent) {
    seq.erase(seq.begin());
  }
  return seq;
}

}  // namespace velmora
