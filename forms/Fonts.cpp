#include "forms/Fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double kDeclaredPixelsPerInch = 120.0;
constexpr double kPointsPerInch = 72.0;

QString FamilyOf(FontFace face) {
  switch (face) {
    case FontFace::TimesNewRoman:
      return QStringLiteral("Liberation Serif");
    case FontFace::NarrowSans:
      return QStringLiteral("Liberation Sans Narrow");
    case FontFace::MsSansSerif:
    case FontFace::Arial:
      break;
  }
  return QStringLiteral("Liberation Sans");
}

}  // namespace

QFont MakeFont(const FontSpec& spec) {
  QFont font(FamilyOf(spec.face));
  font.setStyleHint(spec.face == FontFace::TimesNewRoman ? QFont::Serif : QFont::SansSerif);
  font.setPixelSize(spec.pixelSize);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

int PointsToPixels(int points) {
  return static_cast<int>(std::lround(points * kDeclaredPixelsPerInch / kPointsPerInch));
}

QSize TextExtent(const QFont& font, const QString& text) {
  // Laying a text out twice for every label of every chord was most of a click's own time; the
  // labels show a few dozen texts in a few fonts, so each extent is worked out once.
  static QHash<QString, QSize> known;
  constexpr qsizetype kMostKnown = 4096;
  QString key = font.key();
  key += QChar(0);
  key += text;
  if (const auto found = known.constFind(key); found != known.constEnd()) {
    return *found;
  }
  if (known.size() >= kMostKnown) {
    known.clear();
  }
  const QFontMetrics metrics(font);
  const QStringList lines = (text.isEmpty() ? QStringLiteral(" ") : text).split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) {
    // Italic letters lean past their advance; the label must not cut them off.
    const int ink = metrics.boundingRect(line).right() + 1;
    width = std::max({width, metrics.horizontalAdvance(line), ink});
  }
  const QSize extent(width, static_cast<int>(lines.size()) * metrics.height());
  known.insert(key, extent);
  return extent;
}

void AutoSizeLabel(QLabel* label) {
  label->resize(TextExtent(label->font(), label->text()));
}

}  // namespace velmora
