#include "diagram/ChordDiagram.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace velmora::diagram {

namespace {

// Where everything goes inside the area.
struct Layout {
  qreal stringSpacing = 0;
  qreal fretSpacing = 0;
  qreal gridLeft = 0;  // x of the lowest-pitched string
  qreal gridTop = 0;   // y of the nut or of the first fret line drawn
  qreal symbolTop = 0;
  qreal markerY = 0;  // centre of the x and o row
  qreal namesTop = 0;
  qreal numberRight = 0;  // right edge of the starting fret's number
};

bool HasNames(const Fingering& f) {
  return std::any_of(f.noteNames.begin() + 1, f.noteNames.begin() + f.stringCount + 1,
                     [](const QString& name) { return !name.isEmpty(); });
}

// The number column is kept whether or not a number is written in it, so that
// diagrams side by side keep their grids in line.
qreal NumberColumn(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(QStringLiteral("10")) + metrics.averageCharWidth() / 2;
}

QFont SymbolFont(const Style& style) {
  return style.symbolFont.value_or(style.font);
}

qreal SymbolBand(const Fingering& f, const Style& style) {
  return f.symbol.isEmpty() ? 0 : QFontMetricsF(SymbolFont(style)).height() * 1.2;
}

qreal NamesBand(const Fingering& f, const QFontMetricsF& metrics) {
  return HasNames(f) ? metrics.height() * 1.1 : 0;
}

Layout LayoutIn(const QRectF& area, const Fingering& f, const FretWindow& window,
                const Style& style) {
  const QFontMetricsF metrics(style.font);
  Layout l;
  const int n = std::clamp(f.stringCount, 2, kMaxStrings);
  const qreal numbers = NumberColumn(metrics);
  // Half a spacing either side of the outer strings.
  l.stringSpacing = (area.width() - numbers) / n;
  l.gridLeft = area.left() + numbers + l.stringSpacing / 2;
  l.numberRight = area.left() + numbers - metrics.averageCharWidth() / 2;
  l.symbolTop = area.top();
  const qreal markerBand = l.stringSpacing;
  l.markerY = area.top() + SymbolBand(f, style) + markerBand / 2;
  l.gridTop = area.top() + SymbolBand(f, style) + markerBand;
  const qreal bottomPad = l.stringSpacing * 0.3;
  const qreal gridBottom = area.bottom() - NamesBand(f, metrics) - bottomPad;
  l.fretSpacing = (gridBottom - l.gridTop) / window.count;
  l.namesTop = gridBottom + bottomPad;
  return l;
}

// x of string s: the lowest-pitched on the left.
qreal StringX(const Layout& l, const Fingering& f, int s) {
  return l.gridLeft + (f.stringCount - s) * l.stringSpacing;
}

// y of the middle of the row of `fret`.
qreal FretY(const Layout& l, const FretWindow& w, int fret) {
  return l.gridTop + (fret - w.first + 0.5) * l.fretSpacing;
}

}  // namespace

FretWindow WindowOf(const Fingering& f, const Style& style) {
  int lowest = 0;
  int highest = 0;
  for (int s = 1; s <= f.stringCount && s <= kMaxStrings; ++s) {
    if (f.frets[s] >= 1) {
      lowest = lowest == 0 ? f.frets[s] : std::min(lowest, f.frets[s]);
      highest = std::max(highest, f.frets[s]);
    }
  }
  FretWindow w;
  w.count = std::max(style.minimumFrets, highest - lowest + 1);
  w.first = highest <= w.count ? 1 : lowest;
  return w;
}

QSizeF NaturalSize(const Fingering& f, const Style& style) {
  const QFontMetricsF metrics(style.font);
  const FretWindow w = WindowOf(f, style);
  const qreal spacing = metrics.height() * 1.1;
  const qreal width = NumberColumn(metrics) + spacing * std::clamp(f.stringCount, 2, kMaxStrings);
  const qreal height = SymbolBand(f, style) + spacing + w.count * metrics.height() * 1.35 +
                       spacing * 0.3 + NamesBand(f, metrics);
  return {width, height};
}

void Draw(QPainter& painter, const QRectF& area, const Fingering& f, const Style& style) {
  const int n = std::clamp(f.stringCount, 2, kMaxStrings);
  const QFontMetricsF metrics(style.font);
  const FretWindow w = WindowOf(f, style);
  const Layout l = LayoutIn(area, f, w, style);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(style.font);
  QPen pen(style.ink, style.lineWidth);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);

  const qreal left = StringX(l, f, n);
  const qreal right = StringX(l, f, 1);
  const qreal bottom = l.gridTop + w.count * l.fretSpacing;

  if (!f.symbol.isEmpty()) {
    painter.setFont(SymbolFont(style));
    // Centred over the strings, not over the column of the fret number.
    const qreal gridLeft = StringX(l, f, n) - l.stringSpacing / 2;
    painter.drawText(QRectF(gridLeft, l.symbolTop, area.right() - gridLeft, SymbolBand(f, style)),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, f.symbol);
    painter.setFont(style.font);
  }

  // Strings, then the fret lines; the nut is thick, a shape higher up starts on
  // a thin line with its fret's number beside the first row.
  for (int s = 1; s <= n; ++s) {
    painter.drawLine(QPointF(StringX(l, f, s), l.gridTop), QPointF(StringX(l, f, s), bottom));
  }
  for (int k = w.showsNut() ? 1 : 0; k <= w.count; ++k) {
    const qreal y = l.gridTop + k * l.fretSpacing;
    painter.drawLine(QPointF(left, y), QPointF(right, y));
  }
  if (w.showsNut()) {
    QPen nut(style.ink, std::max(3 * style.lineWidth, l.fretSpacing * 0.14));
    nut.setCapStyle(Qt::SquareCap);
    painter.setPen(nut);
    painter.drawLine(QPointF(left, l.gridTop), QPointF(right, l.gridTop));
    painter.setPen(pen);
  } else {
    const qreal y = FretY(l, w, w.first);
    painter.drawText(QRectF(area.left(), y - metrics.height() / 2, l.numberRight - area.left(),
                            metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(w.first));
  }

  // x and o above the nut.
  const qreal mark = l.stringSpacing * 0.26;
  for (int s = 1; s <= n; ++s) {
    const qreal x = StringX(l, f, s);
    if (f.frets[s] == kMuted) {
      painter.drawLine(QPointF(x - mark, l.markerY - mark), QPointF(x + mark, l.markerY + mark));
      painter.drawLine(QPointF(x - mark, l.markerY + mark), QPointF(x + mark, l.markerY - mark));
    } else if (f.frets[s] == 0) {
      painter.drawEllipse(QPointF(x, l.markerY), mark, mark);
    }
  }

  // The barre joins its outermost strings; every other fretted string gets a dot.
  const qreal radius = std::min(l.stringSpacing, l.fretSpacing) * 0.36;
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.finger);
  int barreLow = 0;   // the lowest-pitched string on the barre's fret
  int barreHigh = 0;  // the highest-pitched
  for (int s = 1; s <= n; ++s) {
    if (f.barreFret >= 1 && f.frets[s] == f.barreFret) {
      barreHigh = barreHigh == 0 ? s : barreHigh;
      barreLow = s;
    }
  }
  if (barreLow != barreHigh) {
    const qreal y = FretY(l, w, f.barreFret);
    const QRectF bar(QPointF(StringX(l, f, barreLow) - radius, y - radius * 0.8),
                     QPointF(StringX(l, f, barreHigh) + radius, y + radius * 0.8));
    painter.drawRoundedRect(bar, radius * 0.8, radius * 0.8);
  }
  for (int s = 1; s <= n; ++s) {
    const int fret = f.frets[s];
    const bool onBar = barreLow != barreHigh && fret == f.barreFret;
    if (fret >= w.first && fret < w.first + w.count && !onBar) {
      painter.drawEllipse(QPointF(StringX(l, f, s), FretY(l, w, fret)), radius, radius);
    }
  }

  if (HasNames(f)) {
    painter.setPen(pen);
    for (int s = 1; s <= n; ++s) {
      const qreal x = StringX(l, f, s);
      painter.drawText(
          QRectF(x - l.stringSpacing / 2, l.namesTop, l.stringSpacing, metrics.height()),
          Qt::AlignHCenter | Qt::AlignTop, f.noteNames[s]);
    }
  }
  painter.restore();
}

}  // namespace velmora::diagram
