// The window's fonts. The layout's sizes and positions are measured for three
// faces, named here by their metrics: each is the metric-compatible Liberation
// face, so that every caption keeps its width. Every size is a character height in pixels.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;

namespace velmora {

enum class FontFace {
  MsSansSerif,    // the window's own face
  Arial,          // the chord symbol and most chord-type buttons
  TimesNewRoman,  // the fret numbers and the missing notes
  NarrowSans,     // a note name that would not fit before its string line
};

struct FontSpec {
  FontFace face = FontFace::MsSansSerif;
  int pixelSize = 13;
  bool bold = false;
  bool italic = false;
};

[[nodiscard]] QFont MakeFont(const FontSpec& spec);

// A size given in points on the 120 pixels-per-inch screen the window's layout is
// measured for, as a character height in pixels: 8 points are 13 pixels, 10 points 17.
[[nodiscard]] int PointsToPixels(int points);

// The size of `text` drawn in `font`, one line per line break; an empty text is
// measured as one blank, so that an empty label keeps the height of a line.
[[nodiscard]] QSize TextExtent(const QFont& font, const QString& text);

// A label that sizes itself to its caption: its Left and Top stay, its size follows.
void AutoSizeLabel(QLabel* label);

}  // namespace velmora
