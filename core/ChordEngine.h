// The chord engine: one object that owns the selection, the chord, the fretboard
// state and the verdict, and runs every rule of the fingering. A window observes
// it and redraws what it reports changed; with no observer the logic runs alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChordFormulas.h"
#include "Fretboard.h"
#include "SelectionButtons.h"
#include "VoicingList.h"

namespace velmora {

class ChordEngineObserver {
 public:
  virtual ~ChordEngineObserver() = default;
  // String `string`'s fret, line style, finger marker, note label or mute button changed.
  virtual void StringChanged(int /*string*/) {}
  // The enabled or pressed state of the mute buttons changed as a group.
  virtual void MuteButtonsChanged() {}
  // The barre fret changed, or must be shown anew for a new geometry.
  virtual void BarreChanged() {}
  // The chord symbol, the mode buttons or the menu caption of the Си letter changed.
  virtual void SelectionChanged() {}
  // A new verdict: the missing-notes text and the string colours.
  virtual void VerdictChanged() {}
  // The analysis asks for the chord to be played (automatic sound is on).
  virtual void PlayChord() {}
  // Another list of voicings: another chord, guitar or bass option.
  virtual void VoicingsChanged() {}
  // A voicing of the list was laid on the board, or the one there is no longer as laid.
  virtual void LaidVoicingChanged() {}
  // The board shows another number of frets: a voicing reached beyond the
  // frets shown, or a new chord brought the board back to its setting.
  virtual void FretCountChanged() {}
};

class ChordEngine {
 public:
  ChordEngine() = default;
  explicit ChordEngine(ChordEngineObserver* observer) : observer_(observer) {}

  void SetObserver(ChordEngineObserver* observer) { observer_ = observer; }

  // --- State, read by the views ---------------------------------------------
  [[nodiscard]] const ChordSelection& Selection() const { return selection_; }
  [[nodiscard]] const Chord& CurrentChord() const { return chord_; }
  [[nodiscard]] const FretboardState& Fretboard() const { return board_; }
  [[nodiscard]] const MuteButtons& Mutes() const { return mutes_; }
  [[nodiscard]] const Verdict& CurrentVerdict() const { return verdict_; }
  [[nodiscard]] const ModeButtons& Modes() const { return modes_; }
  [[nodiscard]] SiLetter Si() const { return si_; }
  [[nodiscard]] bool AutoSound() const { return autoSound_; }

  // The big red letter: the tonic's letter as the last tonic click or Си letter switch left it.
  [[nodiscard]] std::string_view FieldNotaCaption() const { return fieldNota_; }
  // The suffix beside it, as the last selection click left it.
  [[nodiscard]] const std::string& FieldTypeCaption() const { return fieldType_; }
  // The Си letter menu item offers the letter not in use.
  [[nodiscard]] std::string_view B1Caption() const;

  // The note's name for string `stringIndex`'s label: empty while that string is
  // muted; stringIndex 0 ties the name to no string.
  [[nodiscard]] std::string_view NoteName(NoteNumber note, int stringIndex) const;

  // --- Settings applied at start-up, before the first layout ------------------
  void SetSiLetter(SiLetter si) { si_ = si; }
  void SetAutoSound(bool on) { autoSound_ = on; }
  void SetBassOnTonic(bool on) { board_.BassOnTonic = on; }
  // Takes 6 or 7; anything else counts as 6. Run LayoutFretboard afterwards.
  void SetStringCount(int count);
  // Clamps to 3..10. The barre is kept even when it then lies beyond the last
  // fret: every string is muted until the barre is lifted or a new chord chosen.
  void SetFretCount(int count);
  // The number of frets as set; the board may show more while a voicing needs them.
  [[nodiscard]] int FretCountSetting() const { return fretSetting_; }

  // --- Chord selection --------------------------------------------------------
  void ButDoClick(NoteNumber tonic);
  void ButUserClick(ChordTypeCode type);
  void ButMajClick(ChordModeCode mode);
  void C1Click();
  void B1Click();
  // Selects tonic, mode and type at once and recomputes once, as if the three
  // buttons had been chosen together: the scripted way to reach a chord.
  void ChooseChord(const ChordSelection& selection);

  // --- The board --------------------------------------------------------------
  // Copies the tuning of the guitar in use, recomputes the fingering and shows
  // the barre again; the window places its controls before calling this.
  void LayoutFretboard();
  // The guitar-type menu: returns true when the count changed and the board
  // must be laid out anew.
  bool N10SevenClick(int stringCount);

  void RecalcChord();
  void PlaceString(int string, int startFret, const NoteSet& wanted);
  void MuteString(int string);
  void AnalyzeVoicing();

  // --- Manual fingering and barre ----------------------------------------------
  void StrunClick(int string);
  // `pressed` is the mute button's state after the click toggled it.
  void OffClick(int string, bool pressed);
  // A click on a mute button as a person makes it: ignored while disabled. A
  // right click on a string and its key on the board toggle the mute this way too.
  void ClickMuteButton(int string);
  // Puts string `string`'s finger on fret `fret` (0 .. the last fret shown),
  // whatever note it gives; then the analysis, as after any change by hand.
  void SetStringFret(int string, int fret);
  // Moves string `string`'s finger `step` frets up (toward the body) or down,
  // stopping at the open string and at the last fret shown; a muted string
  // starts from the open string.
  void StepStringFret(int string, int step);
  void Lab1Click(int fret);
  void BarreMarkerDblClick();
  void N7Click();

  // --- Voicings across the neck (VoicingChoice.cpp) ------------------------------
  // Every playable voicing of the chord on the guitar in use, easiest first;
  // worked out when first asked for after a change.
  [[nodiscard]] const std::vector<Voicing>& Voicings() const;
  // The voicing of the list the board holds as it was laid; none once anything
  // else changed the board.
  [[nodiscard]] std::optional<std::size_t> LaidVoicing() const { return laid_; }
  // Lays voicing `index` on the board: every string's fret, the mute buttons,
  // the barre when no string is open beside it, more frets shown when the
  // voicing reaches beyond them; then the analysis, and the sound when automatic.
  void LayVoicing(std::size_t index);
  // The voicing after or before the one last laid (Page Down, Page Up); the
  // first when none was laid since the list came.
  void LayNextVoicing();
  void LayPreviousVoicing();

 private:
  void ClearBarre();
  void ShowChordSymbol();
  // A new chord is shown on the frets of the setting again.
  void RestoreFretCount();
  // The board was changed otherwise than by laying a voicing.
  void ForgetLaidVoicing();
  // After the chord was rebuilt: a new list when the chord, the guitar or the bass option changed.
  void RenewVoicings();
  void OffClickPass(int string, bool pressed);
  [[nodiscard]] bool ValidString(int string) const {
    return string >= 1 && string <= board_.StringCount;
  }

  template <typename F>
  void Notify(F&& f) {
    if (observer_ != nullptr) {
      f(*observer_);
    }
  }

  ChordEngineObserver* observer_ = nullptr;
  ChordSelection selection_;
  Chord chord_;
  FretboardState board_;
  MuteButtons mutes_;
  Verdict verdict_;
  ModeButtons modes_ = ModeButtonsAtStart();
  SiLetter si_ = kDefaultSiLetter;
  bool autoSound_ = kDefaultAutoSound;
  std::string_view fieldNota_ = "C";
  std::string fieldType_ = " ";

  int fretSetting_ = FretboardState{}.FretCount;
  // What the list was worked out for.
  struct VoicingsFor {
    NoteSet notes;
    NoteNumber exclusive = kNoExclusiveNote;
    int strings = 0;
    bool bassOnTonic = false;
    friend bool operator==(const VoicingsFor&, const VoicingsFor&) = default;
  };
  VoicingsFor voicingsFor_;
  mutable std::vector<Voicing> voicings_;
  mutable bool voicingsStale_ = true;
  std::optional<std::size_t> laid_;      // the voicing on the board, as laid
  std::optional<std::size_t> lastLaid_;  // where Page Down and Page Up go on from
};

}  // namespace velmora
