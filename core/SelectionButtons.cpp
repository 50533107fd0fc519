#include "SelectionButtons.h"

#include "ChordFormulas.h"

namespace velmora {

void SetModeButtonsForType(int type, ModeButtons& buttons) {
  buttons.majCaption = "Мажор";
  buttons.minCaption = "Минор";
  buttons.majEnabled = true;
  buttons.minEnabled = true;
  switch (type) {
    case 5:
      buttons.majCaption = "Sus 2";
      buttons.minCaption = "Sus 4";
      break;
    case 7:
      buttons.majCaption = "maj 7";
      buttons.minCaption = "Мin/maj 7";  // Cyrillic М, then Latin "in/maj 7"
      break;
    case 13:
    case 14:
    case 15:
      // Augmented, diminished and the fifth sound the same in every mode.
      buttons.majEnabled = false;
      buttons.minEnabled = false;
      break;
    default:
      break;
  }
  buttons.dominantVisible = type == 10 || type == 11 || type == 12;
}

std::string_view SeptCaptionForMode(int mode) {
  return mode == kMajor ? "Доминант-септ-аккорд" : "Минорный септ-аккорд";
}

}  // namespace velmora
