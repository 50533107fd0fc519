// What the mode buttons and the seventh-chord button show for the last choices.
#pragma once

#include <string_view>

#include "ChordVocabulary.h"

namespace velmora {

struct ModeButtons {
  std::string_view majCaption;
  std::string_view minCaption;
  bool majEnabled = true;
  bool minEnabled = true;
  // The dominant mode can be chosen only with the types that offer it.
  bool dominantVisible = false;
  // The seventh-chord type button names the last mode clicked.
  std::string_view septCaption;
};

// The buttons as the window declares them, for the chord a start selects.
ModeButtons ModeButtonsAtStart();

// Sets the two mode buttons' captions and enabled states for a chord type, and
// the dominant button's visibility. The mode itself never changes here.
void SetModeButtonsForType(ChordTypeCode type, ModeButtons& buttons);

// The seventh-chord button's caption once a mode has been clicked.
std::string_view SeptCaptionForMode(ChordModeCode mode);

// Whether a click on the mode's button does anything: a disabled or hidden
// button ignores clicks.
bool ModeButtonClickable(const ModeButtons& buttons, ChordModeCode mode);

}  // namespace velmora
