/*
 * Turns random numbers into user actions: the settings to start from, each next step and the steps
 * before the close. Next reads the state of the window, gives each kind of action a weight, draws
 * one kind and then draws its target. RandomDialog and RandomAbout fill in the steps of the two
 * actions that need more than a target, and RandomKey supplies single keystrokes. All draws
 * advance the one engine, so adding, removing or reordering a draw changes everything after it for
 * the same seed.
 */
#include "ActionGenerator.h"

#include <array>
#include <string>
#include <vector>

#include "RandomSession.h"
#include "core/ChordEngine.h"
#include "forms/Fretboard.h"
#include "forms/MyShape.h"
#include "forms/Unit1.h"

namespace velmora::random_use {

namespace {

// These are object names in the main window. Session::Named ends the run with qFatal on a name it
// cannot find, so a button renamed there must be renamed here too.
const std::array<std::string, 12> kTonicButtons = {"ButDo",   "ButDoD", "ButRe",  "ButReD",
                                                   "ButMi",   "ButFa",  "ButFaD", "ButSol",
                                                   "ButSolD", "ButLa",  "ButLaD", "ButSi"};
// Next offers only those of the three that are shown at the moment, unlike the tonic and type
// buttons, which it picks from unfiltered.
const std::array<std::string, 3> kModeButtons = {"ButMaj", "ButMin", "ButMaMiExt"};
const std::array<std::string, 12> kTypeButtons = {"ButSimpl", "ButSept", "ButSext", "ButSus",
                                                  "But69",    "But7",    "But9",    "But11",
                                                  "But13",    "ButAug",  "ButDim",  "But5"};

// What the user reaches for, and how often, per hundred actions or so. Automatic
// sound is switched on rarely and off soon, so that most steps run without
// playback while every stretch of sound still starts workers.
enum class Reach {
  Tonic,
  Mode,
  Type,
  StringClick,
  StringDoubleClick,
  MuteClick,
  MuteDoubleClick,
  FretClick,
  FretDoubleClick,
  BarreDoubleClick,
  BarreClick,
  BassOnTonic,
  SiLetter,
  GuitarType,
  Manner,
  Voice,
  AutoSound,
  SoundButton,
  Pause,
  Dialog,
  About,
};

// Weights are relative and need not add up to 100; a weight of 0 keeps the action from being
// drawn.
struct Weighted {
  Reach reach;
  double weight;
};

UserAction Act(ActionKind kind, std::string target) {
  UserAction a;
  a.kind = kind;
  a.target = std::move(target);
  return a;
}

// Numbered("Lab", 3) gives "Lab3"; Session::Click reads the number back from the end of the name.
std::string Numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

}  // namespace

Settings ActionGenerator::StartSettings() {
  Settings s;
  s.FirstStringOnTop = Chance(0.5);
  s.FirstFretOnLeft = Chance(0.5);
  // The + 1 lets kMaxFret itself be drawn, because Below(n) stops at n - 1.
  s.FretCount = static_cast<std::uint8_t>(kMinFretCount + Below(kMaxFret - kMinFretCount + 1));
  s.BassOnTonic = Chance(0.3);
  s.SiLetter = Chance(0.5) ? SiLetter::H : SiLetter::B;
  s.StringCount = Chance(0.7) ? 6 : 7;
  s.AutoSound = false;
  s.ArpeggioMode = Chance(0.5);
  // These are the two guitar programs that MidiChecker accepts on channel 1.
  s.VoiceProgram = Chance(0.5) ? 24 : 25;
  return s;
}

FieldKey ActionGenerator::RandomKey() {
  using S = FieldKey::Special;
  // One draw is split into bands: 45% digits, 10% plus signs, 5% a minus or a letter, and 40%
  // editing keys. Backspace stands twice among the eight, so it makes up a quarter of that last
  // band.
  const double r = Uniform();
  if (r < 0.45) {
    return {static_cast<char>('0' + Below(10)), S::None};
  }
  if (r < 0.55) {
    return {'+', S::None};
  }
  if (r < 0.60) {
    return {Chance(0.5) ? '-' : 'a', S::None};
  }
  static constexpr std::array<S, 8> kSpecials = {S::Backspace, S::Backspace, S::Delete, S::Home,
                                                 S::End,       S::Left,      S::Up,     S::Down};
  return {0, Pick(kSpecials)};
}

DialogSteps ActionGenerator::RandomDialog() {
  using S = FieldKey::Special;
  DialogSteps d;
  // Gives -1, 0 or 1. The cast comes before the subtraction because Below returns an unsigned
  // number, and 0 - 1 would wrap around there.
  d.leftRight = static_cast<int>(Below(3)) - 1;
  d.upDown = static_cast<int>(Below(3)) - 1;
  d.clickCountField = Chance(0.3);
  const double r = Uniform();
  if (r < 0.15) {
    // A lone plus sign: no number, so "Готово" keeps the dialog open.
    d.keys = {{0, S::Home}, {'+', S::None}, {0, S::Delete}, {0, S::Delete}, {0, S::Delete}};
  } else if (r < 0.25) {
    // Everything erased: the field never stays empty.
    d.keys = {{0, S::End}, {0, S::Backspace}, {0, S::Backspace}, {0, S::Backspace}};
  } else if (r < 0.40) {
    // Erases from the end and then types one digit. In the remaining quarter of cases, r from 0.75
    // up, no branch is taken and no key is typed.
    d.keys = {{0, S::End},
              {0, S::Backspace},
              {0, S::Backspace},
              {0, S::Backspace},
              {static_cast<char>('0' + Below(10)), S::None}};
  } else if (r < 0.75) {
    const auto n = 1 + Below(6);
    for (std::uint64_t i = 0; i < n; ++i) {
      d.keys.push_back(RandomKey());
    }
  }
  d.untickSave = Chance(0.5);
  static constexpr std::array<DialogClose, 4> kCloses = {
      DialogClose::OkButton, DialogClose::CancelButton, DialogClose::EscapeKey,
      DialogClose::EnterKey};
  d.close = Pick(kCloses);
  // OK is not among these, since it can leave the dialog open when the field holds no number.
  d.closeAgain = Chance(0.5) ? DialogClose::CancelButton : DialogClose::EscapeKey;
  return d;
}

AboutSteps ActionGenerator::RandomAbout() {
  AboutSteps a;
  a.mailLink = Chance(0.3);
  a.homeLink = Chance(0.3);
  static constexpr std::array<DialogClose, 3> kCloses = {
      DialogClose::OkButton, DialogClose::EscapeKey, DialogClose::EnterKey};
  a.close = Pick(kCloses);
  return a;
}

std::vector<UserAction> ActionGenerator::Ending() {
  const double r = Uniform();
  // The manner is chosen before the sound button is pressed. If arpeggio is already in force the
  // menu item changes nothing, and only the click starts the sound.
  if (r < 0.5) {
    // An arpeggio pauses between its strings, so it is still playing at the close.
    return {Act(ActionKind::MenuItem, "N15Pereb"), Act(ActionKind::Click, "SoundBtn")};
  }
  if (r < 0.75) {
    return {Act(ActionKind::Click, "SoundBtn")};
  }
  return {};
}

UserAction ActionGenerator::Next(const Session& session) {
  const TForm1& form = session.Form();
  const FretboardState& board = form.Engine().Fretboard();
  const bool autoSound = form.Engine().AutoSound();
  const bool barreShown = !form.Fretboard().Barre()->isHidden();

  // The barre marker can be drawn only while it is visible. With no barre and automatic sound off
  // the weights add up to 85.1, so switching sound on comes up about once in 210 actions; once it
  // is on, its weight rises from 0.4 to 8.
  const std::array<Weighted, 21> weights = {{
      {Reach::Tonic, 10},
      {Reach::Mode, 5},
      {Reach::Type, 8},
      {Reach::StringClick, 20},
      {Reach::StringDoubleClick, 6},
      {Reach::MuteClick, 12},
      {Reach::MuteDoubleClick, 2},
      {Reach::FretClick, 8},
      {Reach::FretDoubleClick, 2},
      {Reach::BarreDoubleClick, barreShown ? 3.0 : 0.0},
      {Reach::BarreClick, barreShown ? 0.5 : 0.0},
      {Reach::BassOnTonic, 2},
      {Reach::SiLetter, 1},
      {Reach::GuitarType, 2},
      {Reach::Manner, 0.7},
      {Reach::Voice, 0.7},
      {Reach::AutoSound, autoSound ? 8.0 : 0.4},
      {Reach::SoundButton, 0.5},
      {Reach::Pause, 3},
      {Reach::Dialog, 1.5},
      {Reach::About, 0.3},
  }};
  double total = 0;
  for (const Weighted& w : weights) {
    total += w.weight;
  }
  // Walks along the weights, taking each off r until r falls inside one. For r = 17, Tonic leaves
  // 7, Mode leaves 2, and 2 is below 8, so Type is chosen. Pause remains as the answer should
  // rounding carry r past the last weight.
  double r = Uniform() * total;
  Reach reach = Reach::Pause;
  for (const Weighted& w : weights) {
    if (r < w.weight) {
      reach = w.reach;
      break;
    }
    r -= w.weight;
  }

  const int strings = board.StringCount;
  std::vector<std::string> candidates;
  switch (reach) {
    case Reach::Tonic:
      return Act(ActionKind::Click, Pick(kTonicButtons));
    case Reach::Mode:
      for (const std::string& name : kModeButtons) {
        if (session.Shown(name)) {
          candidates.push_back(name);
        }
      }
      // Pick takes a remainder by the size of the list, so at least one candidate must be shown.
      // Act receives its own copy of the name, which therefore outlives the local list.
      return Act(ActionKind::Click, Pick(candidates));
    case Reach::Type:
      return Act(ActionKind::Click, Pick(kTypeButtons));
    case Reach::StringClick:
    case Reach::StringDoubleClick:
      // Strings count from 1, and each has up to three names, such as v1, x1 and z1; only those
      // visible now become candidates.
      for (int s = 1; s <= strings; ++s) {
        for (const char* prefix : {"v", "x", "z"}) {
          if (session.Shown(Numbered(prefix, s))) {
            candidates.push_back(Numbered(prefix, s));
          }
        }
      }
      return Act(reach == Reach::StringClick ? ActionKind::Click : ActionKind::DoubleClick,
                 Pick(candidates));
    case Reach::MuteClick:
    case Reach::MuteDoubleClick:
      return Act(reach == Reach::MuteClick ? ActionKind::Click : ActionKind::DoubleClick,
                 Numbered("off", 1 + static_cast<int>(Below(strings))));
    case Reach::FretClick:
    case Reach::FretDoubleClick:
      return Act(reach == Reach::FretClick ? ActionKind::Click : ActionKind::DoubleClick,
                 Numbered("Lab", 1 + static_cast<int>(Below(board.FretCount))));
    case Reach::BarreDoubleClick:
      return Act(ActionKind::DoubleClick, "BarreMarker");
    case Reach::BarreClick:
      return Act(ActionKind::Click, "BarreMarker");
    case Reach::BassOnTonic:
      return Act(ActionKind::MenuItem, "N7");
    case Reach::SiLetter:
      return Act(ActionKind::MenuItem, "B1");
    case Reach::GuitarType:
      return Act(ActionKind::MenuItem, Chance(0.5) ? "N9Six" : "N10Seven");
    case Reach::Manner:
      return Act(ActionKind::MenuItem, Chance(0.5) ? "N14Together" : "N15Pereb");
    case Reach::Voice:
      return Act(ActionKind::MenuItem, Chance(0.5) ? "NNeylon" : "NSteel");
    case Reach::AutoSound: {
      // Either menu item may name the state already in force, which lets Session::ChooseItem test
      // that such a choice changes nothing.
      const auto which = Below(3);
      if (which == 2) {
        return Act(ActionKind::Click, "CBSndOn");
      }
      return Act(ActionKind::MenuItem, which == 0 ? "N11AutoSnd" : "N12UserSnd");
    }
    case Reach::SoundButton:
      return Act(ActionKind::Click, "SoundBtn");
    case Reach::Pause:
      return Act(ActionKind::Pause, "");
    case Reach::Dialog: {
      UserAction a = Act(ActionKind::FretboardDialog, "N5");
      // Session::Perform passes on these steps and not the target.
      a.dialog = RandomDialog();
      return a;
    }
    case Reach::About: {
      UserAction a = Act(ActionKind::AboutBox, "N1");
      a.about = RandomAbout();
      return a;
    }
  }
  return Act(ActionKind::Pause, "");
}

}  // namespace velmora::random_use
