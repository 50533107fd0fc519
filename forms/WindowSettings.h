// The nine user settings as the main window takes them at start and hands them
// back for storing. They mirror the settings store's values one for one; the
// defaults are those of a first run.
#pragma once

#include <cstdint>

#include "core/Notes.h"

namespace velmora {

struct WindowSettings {
  bool FirstStringOnTop = false;  // string 1 at the bottom
  bool FirstFretOnLeft = false;   // first fret on the right
  std::uint8_t FretCount = 5;
  bool BassOnTonic = false;
  velmora::SiLetter SiLetter = SiLetter::H;
  std::uint8_t StringCount = 6;
  bool AutoSound = true;
  bool ArpeggioMode = false;       // all strings at once
  std::uint8_t VoiceProgram = 25;  // steel strings

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

}  // namespace velmora
