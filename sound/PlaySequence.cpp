#include "PlaySequence.h"

namespace velmora {

PerString<std::uint8_t> OpenStringNotes(int stringCount) {
  // E4 B3 G3 D3 A2 E2 for six strings; D4 B3 G3 D3 B2 G2 D2 for seven (open G).
  if (stringCount == 7) {
    return {0, 62, 59, 55, 50, 47, 43, 38};
  }
  return {0, 64, 59, 55, 50, 45, 40, 0};
}

PlaySequence BuildPlaySequence(int stringCount, const PerString<std::uint8_t>& stringFret,
                               bool arpeggioMode, std::string_view pattern) {
  const auto open = OpenStringNotes(stringCount);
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
