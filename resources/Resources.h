// The program's own pictures, compiled into it: the two pointers over the strings,
// the mute buttons' glyphs, the sound button's loudspeaker and the application icon.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>

namespace velmora {

// Registers the compiled pictures under ":/cursors", ":/images" and ":/icons".
// Every function below does this itself; call it only before opening one of
// those paths directly. Safe to call any number of times.
void InitResources();

// Hot spots in the pointers' own pixels. "L" points at the nut when the first
// fret is on the right, its hot spot the tip of the left arrowhead; "R" is for a
// first fret on the left, its hot spot the middle of its left edge. Both lie on
// the arrows' centre row, so the row under the pointer is the row it shows.
inline constexpr QPoint kLeftArrowsHotSpot{0, 6};
inline constexpr QPoint kRightArrowsHotSpot{0, 8};

// The cursor "L": two left-pointing arrowheads, white with a black outline, 32x32.
QCursor LeftArrowsCursor();
// The cursor "R": two right-pointing arrowheads.
QCursor RightArrowsCursor();

// The four glyphs of the mute buttons' strip "OffImage", in the strip's order.
enum class MuteGlyph {
  Up,        // the string sounds: a grey diagonal cross
  Disabled,  // empty
  Pressed,   // empty
  Down,      // the string is muted: a grey check mark
};
inline constexpr int kMuteGlyphSize = 10;

// One 10x10 glyph cut from the strip; transparent where the button shows through.
QPixmap MuteGlyphPixmap(MuteGlyph glyph);

// The icon of a checkable mute button (checked = muted):
//   Normal and Active, Off: the cross;  Normal and Active, On: the check mark;
//   Disabled, Off and On: empty, so a disabled button shows no glyph at all
//   (without it Qt would grey the cross instead).
// The "Pressed" glyph has no icon mode of its own: a tool button held down keeps
// the glyph of its state. Each glyph also comes doubled pixel for pixel, so a
// high-density screen shows it sharp rather than smoothed.
QIcon MuteButtonIcon();

// The loudspeaker beside the sound button's caption: 16x16, and 32x32 for screens
// of twice the density.
QIcon LoudspeakerIcon();

// The application icon at 16 to 256 pixels. The same drawing as a scalable file is
// ":/icons/velmora.svg".
QIcon AppIcon();

}  // namespace velmora
