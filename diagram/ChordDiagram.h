// A chord diagram: the strings upright, the lowest-pitched on the left, the
// frets across with the nut on top; a dot for each fretted string, a bar for the
// barre, x above a muted string and o above an open one, and the fret the shape
// starts on beside it when the shape lies higher up the neck. Plain data in,
// pixels out: the program's windows, its pictures and its printed sheets all
// draw through here.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

class QPainter;

namespace velmora::diagram {

inline constexpr int kMaxStrings = 7;
// The fret of a string that is not played.
inline constexpr int kMuted = -1;

// A fingering as the diagram shows it.
struct Fingering {
  int stringCount = 6;  // 6 or 7
  // The fret of each string by its number, 1 the highest-pitched; 0 open, kMuted
  // not played; element 0 is unused.
  std::array<int, kMaxStrings + 1> frets{};
  int barreFret = 0;  // 0: no barre; the bar joins the outermost strings on this fret
  QString symbol;     // written above the diagram when not empty ("F#m7")
  // Written under each string when not empty; element 0 is unused.
  std::array<QString, kMaxStrings + 1> noteNames{};
};

// The look: taken from whoever draws, so that a diagram looks like its window or page.
struct Style {
  QFont font;  // the starting fret's number and the note names; the symbol too unless below
  std::optional<QFont> symbolFont;  // the symbol, when it is to stand out
  QColor ink = Qt::black;           // strings, frets, the nut, x and o, the texts
  QColor finger = {255, 0, 0};      // dots and the barre
  int minimumFrets = 4;             // frets drawn at least; more when the shape spans more
  qreal lineWidth = 1.0;
};

// The first fret drawn and how many: from fret 1 with the nut when the shape
// fits there, else from its lowest fretted fret.
struct FretWindow {
  int first = 1;
  int count = 4;
  [[nodiscard]] bool showsNut() const { return first == 1; }
};
FretWindow WindowOf(const Fingering& fingering, const Style& style);

// A size at which the diagram reads well in `style.font`.
QSizeF NaturalSize(const Fingering& fingering, const Style& style);

// Draws the whole diagram into `area`, scaled to fit it.
void Draw(QPainter& painter, const QRectF& area, const Fingering& fingering, const Style& style);

}  // namespace velmora::diagram
