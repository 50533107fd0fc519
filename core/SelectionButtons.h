// What the mode buttons and the seventh-chord button show for the last choices.
#pragma once

#include <string_view>

namespace velmora {

struct ModeButtons {
  std::string_view majCaption = "Мажор";
  std::string_view minCaption = "Минор";
  bool majEnabled = true;
  bool minEnabled = true;
  // The dominant mode can be chosen only with the ninth, eleventh and thirteenth.
  bool dominantVisible = false;
  // The seventh-chord type button names the last mode clicked.
  std::string_view septCaption = "Доминант-септ-аккорд (7)";
};

// Sets the two mode buttons' captions and enabled states for a chord type, and
// the dominant button's visibility. The mode itself never changes here.
void SetModeButtonsForType(int type, ModeButtons& buttons);

// The seventh-chord button's caption once a mode has been clicked.
std::string_view SeptCaptionForMode(int mode);

}  // namespace velmora
