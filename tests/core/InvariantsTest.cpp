// Long seeded sequences of everything a person can do to the board, checking
// after every action what must always hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "EngineFixture.h"

namespace velmora {
namespace {

using enum ChordModeCode;
using enum ChordTypeCode;

// Describes each broken rule of the board in words; an empty string means that all checks held. It
// gathers the faults instead of stopping at the first, so one failure shows the whole state.
std::string Violation(const ChordEngine& engine) {
  const auto& b = engine.Fretboard();
  const int n = b.StringCount;
  std::ostringstream why;
  for (int s = 1; s <= n; ++s) {
    const int fret = b.StringFret[s];
    // With the barre beyond the last fret there is nothing left to press, so each string has to be
    // muted. Otherwise a sounding string lies between the barre and the last fret, both included.
    if (b.BarreFret > b.FretCount) {
      if (fret != MutedFret) {
        why << "string " << s << " sounds under a barre beyond the board; ";
      }
    } else if (fret != MutedFret && (fret < b.BarreFret || fret > b.FretCount)) {
      why << "string " << s << " on fret " << fret << "; ";
    }
    if (engine.Mutes().pressed[s] != b.IsMuted(s)) {
      why << "mute button " << s << " pressed=" << engine.Mutes().pressed[s] << "; ";
    }
    // The muted test comes first, so that MutedFret is not used as an index into the notes of the
    // string.
    if (!b.IsMuted(s) && b.VoicedNotes[s] != b.FretNotes[s][fret]) {
      why << "string " << s << " voices the wrong note; ";
    }
  }
  if (b.SoundingCount() > 0 && (b.BassString < 1 || b.BassString > n)) {
    why << "bass string " << int{b.BassString} << " while a string sounds; ";
  }
  // The range is tested before IsMuted is asked, as a bass string below 1 is allowed while no
  // string sounds.
  if (b.BassString >= 1 && b.BassString <= n && b.IsMuted(b.BassString)) {
    why << "the bass string " << int{b.BassString} << " is muted; ";
  }
  // Applies even in silence, where the check for sounding strings is skipped: a bass on string 7
  // must not outlive a change to six strings.
  if (b.BassString > n) {
    why << "bass string beyond the guitar; ";
  }
  // The board may show more frets than the setting asks for, but never fewer, and never more than
  // kMaxFret.
  if (b.FretCount < engine.FretCountSetting() || b.FretCount > kMaxFret) {
    why << "the board shows " << int{b.FretCount} << " frets; ";
  }
  // A voicing shown as laid is exactly what the board holds.
  if (const auto laid = engine.LaidVoicing();
      laid && !std::equal(b.StringFret.begin() + 1, b.StringFret.begin() + n + 1,
                          engine.Voicings().at(*laid).StringFret.begin() + 1)) {
    why << "voicing " << *laid << " shown as laid but not on the board; ";
  }
  return why.str();
}

TEST(Invariants, HoldAfterEveryActionOfLongRandomSequences) {
  // Forty seeds of 2000 steps make 80,000 checked actions. Each seed fixes its own sequence, so a
  // reported seed and step can be replayed with the same standard library.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    // Both ends are included. Adding, removing or reordering a call changes what each seed does
    // from that point on.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto engine = testing::StartedEngine({.strings = pick(6, 7), .frets = pick(3, 10)});
    std::string trail;
    for (int step = 0; step < 2000; ++step) {
      // Read anew at each step, because an earlier action may have switched between six and seven
      // strings.
      const int n = engine.Fretboard().StringCount;
      std::string action;
      // Fourteen equally likely numbers; strings and mute buttons take two each and so come up
      // twice as often as the other actions.
      switch (pick(0, 13)) {
        case 0:
          engine.ButDoClick(static_cast<NoteNumber>(pick(1, 12)));
          action = "tonic";
          break;
        case 1:
          engine.ButMajClick(static_cast<ChordModeCode>(pick(1, 3)));
          action = "mode";
          break;
        case 2:
          // The indexes 0 to 11 match the twelve chord types, so a change in their number has to
          // be followed here.
          engine.ButUserClick(ChordTypes()[static_cast<std::size_t>(pick(0, 11))].type);
          action = "type";
          break;
        case 3:
        case 4:
          engine.StrunClick(pick(1, n));
          action = "string";
          break;
        case 5:
        case 6:
          engine.ClickMuteButton(pick(1, n));
          action = "mute";
          break;
        case 7:
          engine.Lab1Click(pick(1, engine.Fretboard().FretCount));
          action = "fret";
          break;
        case 8:
          engine.BarreMarkerDblClick();
          action = "marker";
          break;
        case 9:
          engine.N7Click();
          action = "bass";
          break;
        case 10:
          // The board is laid out again only when the click reports true.
          if (engine.N10SevenClick(pick(6, 7))) {
            engine.LayoutFretboard();
          }
          action = "guitar";
          break;
        case 11:
          engine.SetFretCount(pick(3, 10));
          // The new fret count is followed by a layout before the rules are checked, as in
          // StartedEngine.
          engine.LayoutFretboard();
          action = "frets";
          break;
        case 12:
          // The index is not compared with the number of voicings first, so the rules must hold
          // for whatever number is drawn.
          engine.LayVoicing(static_cast<std::size_t>(pick(0, 30)));
          action = "voicing";
          break;
        default:
          if (pick(0, 1) == 0) {
            engine.LayNextVoicing();
          } else {
            engine.LayPreviousVoicing();
          }
          action = "page";
          break;
      }
      trail += action + " ";
      // Checking after each single action means that the last word of the trail names the one that
      // broke a rule.
      const std::string why = Violation(engine);
      // Stops at the first broken rule, since later steps would start from a faulty board. The
      // message keeps only the last 400 characters of the trail.
      ASSERT_TRUE(why.empty()) << "seed " << seed << " step " << step << ": " << why
                               << "\nlast actions: "
                               << trail.substr(trail.size() > 400 ? trail.size() - 400 : 0);
    }
  }
}

}  // namespace
}  // namespace velmora
