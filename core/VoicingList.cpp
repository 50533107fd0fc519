// The search for every playable voicing: one pass per hand position (the lowest
// fretted fret), string by string from string 1 down, dropping a partial voicing
// as soon as it can no longer be held or be among the most complete.
#include "VoicingList.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "VoicingDifficulty.h"

namespace velmora {

namespace {

// A set of notes, bit n - 1 for note n.
using NoteMask = std::uint16_t;

constexpr NoteMask Bit(NoteNumber note) {
  return note >= 1 && note <= 12 ? static_cast<NoteMask>(1U << (note - 1)) : NoteMask{0};
}

constexpr int Count(NoteMask notes) {
  int count = 0;
  for (; notes != 0; notes &= static_cast<NoteMask>(notes - 1)) {
    ++count;
  }
  return count;
}

// One way to play one string in the current hand position.
struct Choice {
  std::uint8_t fret = MutedFret;
  NoteNumber note = kNoNote;
  NoteMask bit = 0;
  std::uint8_t key = 0;  // MIDI key, for the lowest-pitched note
};

// Most lists are a few hundred long; seven strings in open G, where most open
// strings are chord notes, reach a few thousand.
constexpr std::size_t ExpectedVoicings(int strings) {
  return strings == 7 ? 8192 : 1024;
}

// At most: muted, open, and the four frets of the hand position.
constexpr int kMaxChoices = 2 + kVoicingMaxSpan + 1;

// What the strings placed so far add up to; small, as it is copied at every step.
struct Partial {
  std::uint8_t sounding = 0;
  std::uint8_t covered = 0;     // notes of `counted` sounded
  std::uint8_t exclusives = 0;  // strings playing the sus note
  std::uint8_t above = 0;       // strings fretted above the position's fret: a finger each
  std::uint8_t atWindow = 0;    // strings fretted on the position's fret
  std::uint8_t highest = 0;     // highest fretted fret
  std::uint8_t lowestKey = UINT8_MAX;
  std::uint8_t bassString = 0;      // the string of the lowest key
  std::uint8_t highString = 0;      // the first sounding string
  std::uint8_t lowString = 0;       // the last sounding string so far
  std::uint8_t mutedAfterHigh = 0;  // muted strings since
  std::uint8_t unisons = 0;         // strings sounding a key already sounding
  NoteMask sounded = 0;
  std::uint8_t open = 0;  // bit s for an open string s
  // Bit s of element k for string s fretted on the position's fret + k.
  std::array<std::uint8_t, kVoicingMaxSpan + 1> onFret{};
  std::uint64_t keys = 0;  // the keys sounding, bit k for key k - 32
  bool gap = false;        // an open or muted string since the last string on the position's fret
  bool barreOk = true;     // no open or muted string between strings on the position's fret
};

class Search {
 public:
  Search(const Chord& chord, int strings, bool bassOnTonic)
      : chord_(chord),
        strings_(strings),
        notes_(TuningFor(strings)),
        openKeys_(OpenStringNotes(strings)),
        chordNotes_(chord.ChordNotes),
        exclusive_(chord.ExclusiveNote),
        tonic_(chord.Tonic),
        bassOnTonic_(bassOnTonic),
        // A power chord is two notes; it sounds on two strings or more.
        minSounding_(chord.ChordNotes.size() <= 2 ? 2 : 3) {
    for (NoteNumber note : chordNotes_) {
      chordMask_ |= Bit(note);
    }
    counted_ = chordMask_;
    // A chord of four or more notes may leave out its fifth.
    const NoteNumber fifth = NoteAbove(chord.Tonic, 7);
    if (chordNotes_.size() >= 4 && chordNotes_.Contains(fifth)) {
      counted_ &= static_cast<NoteMask>(~Bit(fifth));
    }
    countedSize_ = Count(counted_);
  }

  std::vector<Voicing> Run() {
    found_.reserve(ExpectedVoicings(strings_));
    if (chordMask_ != 0) {
      for (int window = 0; window <= kVoicingMaxFret; ++window) {
        SetWindow(window);
        Place(1, Partial{});
      }
    }
    return std::move(found_);
  }

 private:
  // Every fretted fret lies in window..top and at least one string is fretted
  // on `window` itself; window 0 allows open strings only.
  void SetWindow(int window) {
    window_ = window;
    const int top = window == 0 ? 0 : std::min(window + kVoicingMaxSpan, kVoicingMaxFret);
    for (int s = 1; s <= strings_; ++s) {
      auto& list = choices_[s];
      int n = 0;
      list[n++] = Choice{};
      const auto add = [&](int fret) {
        const NoteNumber note = notes_[s][fret];
        if ((Bit(note) & chordMask_) != 0) {
          list[n++] = {static_cast<std::uint8_t>(fret), note, Bit(note),
                       static_cast<std::uint8_t>(openKeys_[s] + fret)};
        }
      };
      add(0);
      for (int fret = std::max(window, 1); window >= 1 && fret <= top; ++fret) {
        add(fret);
      }
      choiceCount_[s] = n;
    }
    // What the strings from s down can still add.
    notesFrom_[strings_ + 1] = 0;
    reachesWindowFrom_[strings_ + 1] = false;
    for (int s = strings_; s >= 1; --s) {
      notesFrom_[s] = notesFrom_[s + 1];
      reachesWindowFrom_[s] = reachesWindowFrom_[s + 1];
      for (int c = 1; c < choiceCount_[s]; ++c) {
        notesFrom_[s] |= choices_[s][c].bit;
        reachesWindowFrom_[s] = reachesWindowFrom_[s] || choices_[s][c].fret == window_;
      }
    }
  }

  // Places string `string` every way it can go, and the strings below it.
  void Place(int string, const Partial& so) {
    const int remaining = strings_ - string + 1;
    if (so.sounding + remaining < minSounding_) {
      return;
    }
    // Each string left adds one note at most, and only one it can reach; some
    // string must still be fretted on the position's fret.
    const auto unheard = static_cast<NoteMask>(counted_ & ~so.sounded);
    if (countedSize_ - so.covered - remaining > best_ ||
        Count(static_cast<NoteMask>(unheard & ~notesFrom_[string])) > best_ ||
        (window_ >= 1 && so.atWindow == 0 && !reachesWindowFrom_[string])) {
      return;
    }
    if (string > strings_) {
      Finish(so);
      return;
    }
    for (int c = 0; c < choiceCount_[string]; ++c) {
      const Choice& choice = choices_[string][c];
      Partial next = so;
      if (choice.fret == MutedFret) {
        next.gap = so.atWindow > 0;
        if (so.highString != 0) {
          ++next.mutedAfterHigh;
        }
      } else {
        ++next.sounding;
        if (so.highString == 0) {
          next.highString = static_cast<std::uint8_t>(string);
        }
        next.lowString = static_cast<std::uint8_t>(string);
        const std::uint64_t key = std::uint64_t{1} << ((choice.key - 32) & 63);
        if ((so.keys & key) != 0) {
          ++next.unisons;
        }
        next.keys |= key;
        if ((next.sounded & choice.bit) == 0) {
          next.sounded |= choice.bit;
          if ((counted_ & choice.bit) != 0) {
            ++next.covered;
          }
        }
        if (choice.note == exclusive_ && ++next.exclusives > 1) {
          continue;
        }
        const auto bit = static_cast<std::uint8_t>(1U << string);
        if (choice.fret == 0) {
          next.gap = so.atWindow > 0;
          next.open |= bit;
        } else if (choice.fret == window_) {
          next.barreOk = so.barreOk && !so.gap;
          next.gap = false;
          ++next.atWindow;
        } else {
          ++next.above;
        }
        if (choice.fret != 0) {
          next.onFret[static_cast<std::size_t>(choice.fret - window_)] |= bit;
        }
        next.highest = std::max(so.highest, choice.fret);
        // One finger at least holds the position's fret, so three are left
        // above it; a barre that cannot be laid leaves a finger for every string.
        if (next.above > kVoicingMaxFingers - 1 ||
            (!next.barreOk && next.above + next.atWindow > kVoicingMaxFingers)) {
          continue;
        }
        if (choice.key <= next.lowestKey) {
          next.lowestKey = choice.key;
          next.bassString = static_cast<std::uint8_t>(string);
        }
      }
      frets_[string] = choice.fret;
      Place(string + 1, next);
    }
  }

  void Finish(const Partial& so) {
    if (so.sounding < minSounding_ || (window_ >= 1 && so.atWindow == 0)) {
      return;
    }
    // Four fingers or fewer hold the fretted strings one each; beyond that the
    // strings on the lowest fret need the barre, which counts as one finger.
    const int fretted = so.above + so.atWindow;
    const bool barre = fretted > kVoicingMaxFingers;
    if (barre && !(so.atWindow >= 2 && so.barreOk)) {
      return;
    }
    const int fingers = barre ? so.above + 1 : fretted;
    if (fingers > kVoicingMaxFingers) {
      return;
    }
    const NoteNumber bass = notes_[so.bassString][frets_[so.bassString]];
    if (bassOnTonic_ && bass != tonic_) {
      return;
    }
    const int missing = countedSize_ - so.covered;
    if (missing > best_) {
      return;
    }
    if (missing < best_) {
      best_ = missing;
      found_.clear();
    }
    Voicing& v = found_.emplace_back();
    v.StringCount = static_cast<std::uint8_t>(strings_);
    v.StringFret = frets_;
    v.barre = static_cast<std::uint8_t>(barre ? window_ : 0);
    v.fingers = static_cast<std::uint8_t>(fingers);
    v.lowestFret = static_cast<std::uint8_t>(so.highest == 0 ? 0 : window_);
    v.highestFret = static_cast<std::uint8_t>(so.highest);
    v.bassString = so.bassString;
    v.bass = bass;
    if (const auto unheard = static_cast<NoteMask>(counted_ & ~so.sounded); unheard != 0) {
      for (NoteNumber note : chordNotes_) {
        if ((Bit(note) & unheard) != 0) {
          v.missing.Append(note);
        }
      }
    }
    // The sounding strings were counted on the way down.
    const StringCounts counts{.sounding = so.sounding,
                              .high = so.highString,
                              .low = so.lowString,
                              .mutedAfterHigh = so.mutedAfterHigh,
                              .unisons = so.unisons,
                              .open = so.open,
                              .onFret = so.onFret};
    v.difficulty = Difficulty(MeasureVoicing(v, chord_, counts));
  }

  // The guitar and the chord.
  const Chord& chord_;
  int strings_;
  const StringTable& notes_;
  const PerString<std::uint8_t>& openKeys_;
  NoteSet chordNotes_;
  NoteMask chordMask_ = 0;  // every chord note
  NoteMask counted_ = 0;    // the notes whose absence counts as missing
  int countedSize_ = 0;
  NoteNumber exclusive_;
  NoteNumber tonic_;
  bool bassOnTonic_;
  int minSounding_;

  // The current hand position and the ways to play every string in it.
  int window_ = 0;
  PerString<std::array<Choice, kMaxChoices>> choices_{};
  PerString<int> choiceCount_{};
  std::array<NoteMask, kMaxStrings + 2> notesFrom_{};
  std::array<bool, kMaxStrings + 2> reachesWindowFrom_{};

  PerString<std::uint8_t> frets_{};  // the strings placed so far
  int best_ = INT_MAX;               // fewest missing notes found so far
  std::vector<Voicing> found_;
};

}  // namespace

int Voicing::SoundingCount() const {
  int count = 0;
  for (int s = 1; s <= StringCount; ++s) {
    count += IsMuted(s) ? 0 : 1;
  }
  return count;
}

std::string Voicing::Shape() const {
  const bool twoDigits =
      std::any_of(StringFret.begin() + 1, StringFret.begin() + StringCount + 1,
                  [](std::uint8_t fret) { return fret >= 10 && fret != MutedFret; });
  std::string shape;
  for (int s = StringCount; s >= 1; --s) {
    if (twoDigits && s != StringCount) {
      shape += ',';
    }
    shape += IsMuted(s) ? std::string("x") : std::to_string(StringFret[s]);
  }
  return shape;
}

std::vector<Voicing> VoicingList(const Chord& chord, int stringCount, bool bassOnTonic) {
  std::vector<Voicing> list = Search(chord, stringCount == 7 ? 7 : 6, bassOnTonic).Run();
  RankVoicings(list, chord);
  return list;
}

}  // namespace velmora
