/*
 * Derives the captions and states of the mode buttons from the rows of the chord type table, and
 * answers from those states whether a click counts. The seventh-chord caption follows the mode
 * instead of the type, so it is handled apart from the rest.
 */
#include "SelectionButtons.h"

#include "ChordFormulas.h"

namespace velmora {

namespace {

// The result is dereferenced unchecked, so the table must keep a row for this type.
const ChordTypeRow& SeventhRow() {
  return *FindChordType(ChordTypeCode::Seventh);
}

}  // namespace

ModeButtons ModeButtonsAtStart() {
  ModeButtons buttons;
  SetModeButtonsForType(ChordSelection{}.ChordType, buttons);
  // The call above leaves this caption alone, so it is filled here.
  buttons.septCaption = SeventhRow().caption;
  return buttons;
}

void SetModeButtonsForType(ChordTypeCode type, ModeButtons& buttons) {
  // A code without a row leaves the buttons as the plain types do.
  static constexpr ChordTypeRow kPlain{};
  const ChordTypeRow* found = FindChordType(type);
  const ChordTypeRow& row = found != nullptr ? *found : kPlain;
  buttons.majCaption = row.majCaption;
  buttons.minCaption = row.minCaption;
  buttons.majEnabled = row.modesEnabled;
  buttons.minEnabled = row.modesEnabled;
  buttons.dominantVisible = row.dominantOffered;
}

std::string_view SeptCaptionForMode(ChordModeCode mode) {
  return SeventhRow().captionAfterMode[ModeIndex(mode)];
}

bool ModeButtonClickable(const ModeButtons& buttons, ChordModeCode mode) {
  switch (mode) {
    case ChordModeCode::Major:
      return buttons.majEnabled;
    case ChordModeCode::Minor:
      return buttons.minEnabled;
    case ChordModeCode::Dominant:
      return buttons.dominantVisible;
  }
  return false;
}

}  // namespace velmora
