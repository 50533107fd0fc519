#include "resources/Resources.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <array>

// The resource's registration function is declared by Q_INIT_RESOURCE at block
// scope and must therefore be called from a function in the global namespace.
static void RegisterVelmoraResources() {
  Q_INIT_RESOURCE(velmora);
}

namespace velmora {

namespace {

constexpr int kGlyphCount = 4;

QPixmap Doubled(const QPixmap& pixmap) {
  // Pixel art is doubled without smoothing so its edges stay sharp.
  QPixmap big = pixmap.scaled(pixmap.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  big.setDevicePixelRatio(2.0);
  return big;
}

}  // namespace

void InitResources() {
  static const bool registered = (RegisterVelmoraResources(), true);
  Q_UNUSED(registered);
}

QCursor LeftArrowsCursor() {
  InitResources();
  return QCursor(QPixmap(QStringLiteral(":/cursors/L.png")), kLeftArrowsHotSpot.x(),
                 kLeftArrowsHotSpot.y());
}

QCursor RightArrowsCursor() {
  InitResources();
  return QCursor(QPixmap(QStringLiteral(":/cursors/R.png")), kRightArrowsHotSpot.x(),
                 kRightArrowsHotSpot.y());
}

QPixmap MuteGlyphPixmap(MuteGlyph glyph) {
  InitResources();
  const QPixmap strip(QStringLiteral(":/images/OffImage.png"));
  const int index = static_cast<int>(glyph);
  Q_ASSERT(index >= 0 && index < kGlyphCount);
  return strip.copy(index * kMuteGlyphSize, 0, kMuteGlyphSize, kMuteGlyphSize);
}

QIcon MuteButtonIcon() {
  struct Entry {
    QIcon::Mode mode;
    QIcon::State state;
    MuteGlyph glyph;
  };
  static constexpr std::array<Entry, 6> kEntries{{
      {QIcon::Normal, QIcon::Off, MuteGlyph::Up},
      {QIcon::Normal, QIcon::On, MuteGlyph::Down},
      {QIcon::Active, QIcon::Off, MuteGlyph::Up},
      {QIcon::Active, QIcon::On, MuteGlyph::Down},
      {QIcon::Disabled, QIcon::Off, MuteGlyph::Disabled},
      {QIcon::Disabled, QIcon::On, MuteGlyph::Disabled},
  }};
  QIcon icon;
  for (const Entry& e : kEntries) {
    const QPixmap glyph = MuteGlyphPixmap(e.glyph);
    icon.addPixmap(glyph, e.mode, e.state);
    icon.addPixmap(Doubled(glyph), e.mode, e.state);
  }
  return icon;
}

QIcon LoudspeakerIcon() {
  InitResources();
  QIcon icon;
  // Loaded as pixmaps rather than by file name, so that Qt's own search for "@2x"
  // files cannot add the large picture a second time; its name gives it ratio 2.
  icon.addPixmap(QPixmap(QStringLiteral(":/images/loudspeaker.png")));
  icon.addPixmap(QPixmap(QStringLiteral(":/images/loudspeaker@2x.png")));
  return icon;
}

QIcon AppIcon() {
  InitResources();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace velmora
