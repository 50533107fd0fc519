// The program's pictures as the windows use them.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "resources/Resources.h"

using velmora::MuteGlyph;

// Qt Test stores the values of a data table as variants, so the enum has to be a known metatype
// before addColumn and QFETCH can carry it. The macro must stand at global scope.
Q_DECLARE_METATYPE(MuteGlyph)

namespace {

// Images of different formats do not compare equal, so both sides of a comparison go through the
// same conversion. In this format pixel() also gives colours not multiplied by alpha, which the
// exact colour checks rely on.
QImage Argb(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Rows [top, bottom] of the opaque pixels of one column, or {-1, -1} when it has none.
std::pair<int, int> OpaqueSpan(const QImage& image, int column) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    if (qAlpha(image.pixel(column, y)) != 0) {
      // The first opaque row fixes the top, while the bottom moves on with each later one. Gaps do
      // not show: opaque pixels at rows 3 and 9 alone give {3, 9}.
      if (top < 0) {
        top = y;
      }
      bottom = y;
    }
  }
  return {top, bottom};
}

bool IsTransparent(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data fills the table
// for the slot it is named after, which then runs once for each row. A new table must keep that
// naming, or its test finds no data to fetch.
class TestResources : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so the initialisation comes ahead of every use
  // of a ":/" path below.
  void initTestCase() { velmora::InitResources(); }

  void aliases_data() {
    QTest::addColumn<QString>("path");
    for (const char* path :
         {":/cursors/L.png", ":/cursors/R.png", ":/images/OffImage.png", ":/images/loudspeaker.png",
          ":/images/loudspeaker@2x.png", ":/icons/velmora.svg", ":/icons/velmora-48.png",
          ":/icons/velmora-64.png", ":/icons/velmora-128.png", ":/icons/velmora-256.png"}) {
      QTest::newRow(path) << QString::fromLatin1(path);
    }
  }
  void aliases() {
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), "the window looks for this resource path");
  }

  void cursors_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::addColumn<int>("tipColumn");   // a one-pixel column at the tip of an arrowhead
    QTest::addColumn<int>("baseColumn");  // the full-height base of that arrowhead
    QTest::addColumn<int>("centreRow");

    // The tip is in column 0, where only row 6 may be opaque; the base in column 6 must span rows
    // 0 to 12.
    QTest::newRow("L: hot spot at the tip of the left arrowhead, arrows point left")
        << true << QPoint(0, 6) << 0 << 6 << 6;
    // Here the arrowhead is turned round: its tip is in column 6 at row 8, and its base in column
    // 0 spans rows 2 to 14.
    QTest::newRow("R: hot spot mid-left edge, arrows point right")
        << false << QPoint(0, 8) << 6 << 0 << 8;
  }
  void cursors() {
    QFETCH(bool, left);
    QFETCH(QPoint, hotSpot);
    QFETCH(int, tipColumn);
    QFETCH(int, baseColumn);
    QFETCH(int, centreRow);

    const QCursor cursor = left ? velmora::LeftArrowsCursor() : velmora::RightArrowsCursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    const QImage image = Argb(cursor.pixmap());
    QCOMPARE(image.size(), QSize(32, 32));

    QCOMPARE(image.pixel(hotSpot), qRgba(0, 0, 0, 255));  // on the black outline
    QCOMPARE(OpaqueSpan(image, tipColumn), std::make_pair(centreRow, centreRow));
    QCOMPARE(OpaqueSpan(image, baseColumn), std::make_pair(centreRow - 6, centreRow + 6));

    // Symmetric about the hot spot's row, and drawn in black and white only.
    int white = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb p = image.pixel(x, y);
        // With the centre at row 6, row 0 pairs with row 12. Row 20 pairs with -8, which lies
        // outside the image and counts as transparent, so an opaque pixel below row 12 fails as
        // well.
        const int mirror = 2 * centreRow - y;
        const bool mirrorOpaque = mirror >= 0 && mirror < 32 && qAlpha(image.pixel(x, mirror)) != 0;
        QCOMPARE(qAlpha(p) != 0, mirrorOpaque);
        if (qAlpha(p) != 0) {
          // Comparing whole ARGB values also rules out half-transparent pixels, so a smoothed edge
          // would fail.
          QVERIFY(p == qRgba(0, 0, 0, 255) || p == qRgba(255, 255, 255, 255));
          white += p == qRgba(255, 255, 255, 255) ? 1 : 0;
        }
      }
    }
    QVERIFY2(white > 0, "the arrowheads are white inside their outline");
  }

  void offImageStrip() {
    const QImage strip(QStringLiteral(":/images/OffImage.png"));
    QCOMPARE(strip.size(), QSize(40, 10));
    // This has to be asked of the image as loaded: after the conversion to ARGB32 below, the
    // answer would be yes for an opaque picture too.
    QVERIFY(strip.hasAlphaChannel());
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 40; ++x) {
        const QRgb p = argb.pixel(x, y);
        QVERIFY2(qAlpha(p) == 0 || p == qRgba(128, 128, 128, 255),
                 "the glyphs are grey on a transparent ground");
      }
    }
  }

  void muteGlyphs_data() {
    QTest::addColumn<MuteGlyph>("glyph");
    QTest::addColumn<bool>("empty");
    QTest::newRow("up shows the cross") << MuteGlyph::Up << false;
    QTest::newRow("disabled shows nothing") << MuteGlyph::Disabled << true;
    QTest::newRow("pressed shows nothing") << MuteGlyph::Pressed << true;
    QTest::newRow("down shows the check mark") << MuteGlyph::Down << false;
  }
  void muteGlyphs() {
    QFETCH(MuteGlyph, glyph);
    QFETCH(bool, empty);
    const QImage image = Argb(velmora::MuteGlyphPixmap(glyph));
    QCOMPARE(image.size(), QSize(10, 10));
    QCOMPARE(IsTransparent(image), empty);
  }

  // The table above only tells empty glyphs from drawn ones, so it would still pass if both states
  // gave the same picture.
  void crossAndCheckDiffer() {
    QVERIFY(Argb(velmora::MuteGlyphPixmap(MuteGlyph::Up)) !=
            Argb(velmora::MuteGlyphPixmap(MuteGlyph::Down)));
  }

  void muteIcon_data() {
    // Mode and state travel as plain integers and are cast back in the test, which spares them a
    // metatype declaration.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<MuteGlyph>("glyph");
    QTest::newRow("sounding string: cross")
        << int(QIcon::Normal) << int(QIcon::Off) << MuteGlyph::Up;
    QTest::newRow("muted string: check mark")
        << int(QIcon::Normal) << int(QIcon::On) << MuteGlyph::Down;
    QTest::newRow("hover over a sounding string keeps the cross")
        << int(QIcon::Active) << int(QIcon::Off) << MuteGlyph::Up;
    QTest::newRow("hover over a muted string keeps the check mark")
        << int(QIcon::Active) << int(QIcon::On) << MuteGlyph::Down;
    // Without a pixmap of its own for the disabled mode, QIcon makes a greyed one from the normal
    // picture. The expected glyph is the empty one, so such a fallback fails the comparison.
    QTest::newRow("disabled, not pressed: empty, not a greyed cross")
        << int(QIcon::Disabled) << int(QIcon::Off) << MuteGlyph::Disabled;
    QTest::newRow("disabled, pressed: empty, not a greyed check")
        << int(QIcon::Disabled) << int(QIcon::On) << MuteGlyph::Disabled;
  }
  void muteIcon() {
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(MuteGlyph, glyph);
    const QIcon icon = velmora::MuteButtonIcon();
    const auto m = static_cast<QIcon::Mode>(mode);
    const auto s = static_cast<QIcon::State>(state);
    const QPixmap expected = velmora::MuteGlyphPixmap(glyph);

    // The ratio is given explicitly so that the result does not depend on the screen the test runs
    // on.
    QCOMPARE(Argb(icon.pixmap(QSize(10, 10), 1.0, m, s)), Argb(expected));

    // Twice the density: the glyph doubled pixel for pixel, not smoothed.
    const QPixmap dense = icon.pixmap(QSize(10, 10), 2.0, m, s);
    // A pixmap's size is in device pixels: 10 logical pixels at ratio 2 make 20.
    QCOMPARE(dense.size(), QSize(20, 20));
    // The fast transformation takes the nearest pixel, so each source pixel becomes a 2x2 block
    // with no new colours.
    QImage doubled = Argb(expected.scaled(20, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Scaling leaves the ratio at 1, and QCOMPARE on images compares the ratio as well as the
    // pixels.
    doubled.setDevicePixelRatio(2.0);
    QCOMPARE(Argb(dense), doubled);
  }

  // The icon in a real flat checkable tool button, as the mute buttons are built:
  // the glyph shows exactly when the button is enabled.
  void muteIconOnToolButton_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("glyphShown");
    QTest::newRow("sounding string shows its cross") << false << true << true;
    QTest::newRow("muted string shows its check mark") << true << true << true;
    QTest::newRow("last sounding string, disabled, shows nothing") << false << false << false;
    QTest::newRow("disabled and pressed shows nothing") << true << false << false;
  }
  void muteIconOnToolButton() {
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, glyphShown);
    // Draws a new button on every call, so the two grabs differ in nothing but the icon. Comparing
    // them shows whether the glyph was painted without knowing how the current style draws a
    // button.
    auto grab = [&](bool withIcon) {
      QToolButton button;
      // This must come before setChecked, which has no effect on a button that is not checkable.
      button.setCheckable(true);
      button.setAutoRaise(true);
      button.setFixedSize(15, 15);
      button.setIconSize(QSize(10, 10));
      if (withIcon) {
        button.setIcon(velmora::MuteButtonIcon());
      }
      button.setChecked(checked);
      button.setEnabled(enabled);
      return button.grab().toImage();
    };
    // Where no glyph is expected, the two grabs must be identical to the pixel.
    QCOMPARE(grab(true) != grab(false), glyphShown);
  }

  void loudspeaker() {
    const QIcon icon = velmora::LoudspeakerIcon();
    const QPixmap normal = icon.pixmap(QSize(16, 16), 1.0);
    QCOMPARE(normal.size(), QSize(16, 16));
    QCOMPARE(
        Argb(normal),
        QImage(QStringLiteral(":/images/loudspeaker.png")).convertToFormat(QImage::Format_ARGB32));
    const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
    QCOMPARE(dense.size(), QSize(32, 32));
    // Qt gives an image loaded from a file named "@2x" a ratio of 2, which matches that of the
    // dense pixmap.
    QCOMPARE(Argb(dense), QImage(QStringLiteral(":/images/loudspeaker@2x.png"))
                              .convertToFormat(QImage::Format_ARGB32));
  }

  // The icon theme wants 48x48 and larger; the window's title bar wants small ones.
  void appIconSizes() {
    const QList<QSize> sizes = velmora::AppIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256}) {
      // Only the presence of each size is required; the icon may offer others.
      QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
  }

  // The PNGs are rasterised from the same drawing as the SVG; a drawing changed in
  // one place only would show here.
  void iconPngsMatchSvg_data() {
    QTest::addColumn<int>("size");
    for (int size : {48, 64, 128, 256}) {
      QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }
  }
  void iconPngsMatchSvg() {
    QFETCH(int, size);
    QSvgRenderer svg(QStringLiteral(":/icons/velmora.svg"));
    QVERIFY(svg.isValid());
    // Both pictures are compared in premultiplied form, where a fully transparent pixel has zero
    // in every channel. Colours hidden under zero alpha therefore add nothing to the difference.
    QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the SVG does not have to cover all of it.
    drawn.fill(Qt::transparent);
    {
      // The inner block ends the painter before the pixels of the image are read.
      QPainter painter(&drawn);
      // With no bounds given, the drawing is scaled to fill the whole image.
      svg.render(&painter);
    }
    const QImage png = QImage(QStringLiteral(":/icons/velmora-%1.png").arg(size))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(png.size(), drawn.size());
    long long difference = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb a = png.pixel(x, y);
        const QRgb b = drawn.pixel(x, y);
        difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
      }
    }
    // Two anti-aliasing rasterisers differ a little along the edges only, and edge
    // pixels grow with the side while the picture's area grows with its square; a
    // shape drawn differently in the SVG and the PNGs moves whole areas.
    const double perChannel = static_cast<double>(difference) / (4.0 * size * size);
    // Multiplying the mean difference by the side keeps one limit fair for all sizes: 120 allows a
    // mean of 2.5 levels per channel at 48 px, but only about 0.47 at 256 px.
    QVERIFY2(perChannel * size < 120.0, qPrintable(QString::number(perChannel * size)));
  }
};

// Supplies main() with the application object that pixmaps, cursors and the tool button need. The
// moc output is included after it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
