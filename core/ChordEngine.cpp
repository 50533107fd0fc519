// Chord selection and the settings the engine holds.
#include "ChordEngine.h"

#include <algorithm>

#include "ChordSymbol.h"

namespace velmora {

int FretboardState::SoundingCount() const {
  int count = 0;
  for (int s = 1; s <= StringCount; ++s) {
    count += IsMuted(s) ? 0 : 1;
  }
  return count;
}

std::string_view ChordEngine::B1Caption() const {
  return si_ == SiLetter::H ? "Обозначать Си буквой \"B\"" : "Обозначать Си буквой \"H\"";
}

std::string_view ChordEngine::NoteName(NoteNumber note, int stringIndex) const {
  if (stringIndex >= 1 && stringIndex <= kMaxStrings && board_.IsMuted(stringIndex)) {
    return {};
  }
  // The qualifier picks the free function; unqualified, this member of the same name would hide
  // it.
  return velmora::NoteName(note);
}

void ChordEngine::SetStringCount(int count) {
  board_.StringCount = static_cast<std::uint8_t>(count == 7 ? 7 : 6);
}

void ChordEngine::SetFretCount(int count) {
  board_.FretCount = static_cast<std::uint8_t>(std::clamp(count, kMinFretCount, kMaxFret));
  // Keeps the clamped value, so a request for 15 is remembered as 10, and N10SevenClick later goes
  // back to that.
  fretSetting_ = board_.FretCount;
}

// Resets and reports the barre without recomputing the fingering, so the click handlers below run
// RecalcChord afterwards.
void ChordEngine::ClearBarre() {
  board_.BarreFret = 0;
  Notify([](ChordEngineObserver& o) { o.BarreChanged(); });
}

void ChordEngine::ShowChordSymbol() {
  fieldType_ = ChordSymbolSuffix(selection_);
  Notify([](ChordEngineObserver& o) { o.SelectionChanged(); });
}

// The tonic is written and the barre cleared before RecalcChord, so the recomputation starts from
// the new chord with no barre left from the old one.
void ChordEngine::ButDoClick(NoteNumber tonic) {
  RestoreFretCount();
  selection_.Tonic = tonic;
  fieldNota_ = TonicLetter(tonic, si_);
  ClearBarre();
  ShowChordSymbol();
  RecalcChord();
}

void ChordEngine::ButUserClick(ChordTypeCode type) {
  RestoreFretCount();
  selection_.ChordType = type;
  SetModeButtonsForType(type, modes_);
  ClearBarre();
  ShowChordSymbol();
  RecalcChord();
}

void ChordEngine::ButMajClick(ChordModeCode mode) {
  RestoreFretCount();
  selection_.ChordMode = mode;
  modes_.septCaption = SeptCaptionForMode(mode);
  ClearBarre();
  ShowChordSymbol();
  RecalcChord();
}

void ChordEngine::C1Click() {
  RestoreFretCount();
  ClearBarre();
  RecalcChord();
}

void ChordEngine::ChooseChord(const ChordSelection& selection) {
  RestoreFretCount();
  // Must be compared before selection_ is overwritten below; afterwards the modes would always be
  // equal and the caption would stay stale.
  if (selection.ChordMode != selection_.ChordMode) {
    modes_.septCaption = SeptCaptionForMode(selection.ChordMode);
  }
  SetModeButtonsForType(selection.ChordType, modes_);
  selection_ = selection;
  fieldNota_ = TonicLetter(selection.Tonic, si_);
  ClearBarre();
  ShowChordSymbol();
  RecalcChord();
}

void ChordEngine::B1Click() {
  si_ = si_ == SiLetter::H ? SiLetter::B : SiLetter::H;
  // Note 12 is the one whose letter just changed. Pitches stay, so nothing is recomputed, but
  // observers are told for any tonic because the menu caption changes too.
  if (selection_.Tonic == 12) {
    fieldNota_ = SiLetterText(si_);
  }
  Notify([](ChordEngineObserver& o) { o.SelectionChanged(); });
}

bool ChordEngine::N10SevenClick(int stringCount) {
  if (stringCount == board_.StringCount) {
    return false;
  }
  SetStringCount(stringCount);
  // The layout that follows shows the frets of the setting.
  board_.FretCount = static_cast<std::uint8_t>(fretSetting_);
  // Until LayoutFretboard runs, FretNotes still holds the previous guitar's tuning, so the caller
  // must act on true.
  return true;
}

void ChordEngine::LayoutFretboard() {
  board_.FretNotes = TuningFor(board_.StringCount);
  RecalcChord();
  Notify([](ChordEngineObserver& o) { o.BarreChanged(); });
}

}  // namespace velmora
