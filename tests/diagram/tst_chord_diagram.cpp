// The chord diagram drawn into images: a red dot for every fretted string and one
// bar for the barre, the nut or the starting fret's number, x and o above the
// strings, and which frets are drawn. The pictures are written into the build tree.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <queue>

#include "diagram/ChordDiagram.h"

using velmora::diagram::Fingering;
using velmora::diagram::kMuted;
using velmora::diagram::Style;

namespace {

constexpr int X = kMuted;

// Frets from the lowest-pitched string to string 1, as chord books list them.
Fingering Shape(std::initializer_list<int> lowToHigh, int barre = 0) {
  Fingering f;
  f.stringCount = static_cast<int>(lowToHigh.size());
  int s = f.stringCount;
  for (int fret : lowToHigh) {
    f.frets[static_cast<std::size_t>(s--)] = fret;
  }
  f.barreFret = barre;
  return f;
}

Style TestStyle() {
  Style style;
  style.font = QFont(QStringLiteral("Liberation Sans"));
  style.font.setPixelSize(12);
  return style;
}

QImage Drawn(const Fingering& f, QSize size = {120, 160}) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  velmora::diagram::Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), f, TestStyle());
  painter.end();
  return image;
}

bool IsFinger(QRgb c) {
  return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool IsInk(QRgb c) {
  return qGray(c) < 128 && !IsFinger(c);
}

// Separate red shapes: dots and bars.
int FingerShapes(const QImage& image) {
  std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()), false);
  int shapes = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                             static_cast<std::size_t>(x);
      if (seen[at] || !IsFinger(image.pixel(x, y))) {
        continue;
      }
      ++shapes;
      std::queue<QPoint> todo;
      todo.push({x, y});
      seen[at] = true;
      while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + d;
          if (!image.rect().contains(q)) {
            continue;
          }
          const std::size_t i =
              static_cast<std::size_t>(q.y()) * static_cast<std::size_t>(image.width()) +
              static_cast<std::size_t>(q.x());
          if (!seen[i] && IsFinger(image.pixel(q))) {
            seen[i] = true;
            todo.push(q);
          }
        }
      }
    }
  }
  return shapes;
}

// Ink in the column left of the strings, where the starting fret's number goes.
bool InkLeftOfTheStrings(const QImage& image) {
  // The lowest-pitched string is the leftmost long vertical line.
  int stringX = image.width();
  for (int x = 0; x < image.width() && stringX == image.width(); ++x) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      dark += IsInk(image.pixel(x, y)) ? 1 : 0;
    }
    if (dark > image.height() / 3) {
      stringX = x;
    }
  }
  // The x and o above that string and the end of the nut reach a few pixels left of it.
  for (int x = 0; x < stringX - 8; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (IsInk(image.pixel(x, y))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

Q_DECLARE_METATYPE(Fingering)

class ChordDiagramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir().mkpath(QStringLiteral(PICTURE_DIR)); }
  void fretsDrawn_data();
  void fretsDrawn();
  void dotsAndBarre_data();
  void dotsAndBarre();
  void pictures();
};

void ChordDiagramTest::fretsDrawn_data() {
  QTest::addColumn<Fingering>("fingering");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("count");
  QTest::newRow("C x32010 from the nut") << Shape({X, 3, 2, 0, 1, 0}) << 1 << 4;
  QTest::newRow("all open") << Shape({0, 2, 2, 0, 0, 0}) << 1 << 4;
  QTest::newRow("up to fret 4 still from the nut") << Shape({X, 4, 2, 1, 2, X}) << 1 << 4;
  QTest::newRow("C x35553 from fret 3") << Shape({X, 3, 5, 5, 5, 3}, 3) << 3 << 4;
  QTest::newRow("C at fret 8 up to 10") << Shape({8, 10, 10, 9, 8, 8}, 8) << 8 << 4;
  QTest::newRow("open strings under a high shape") << Shape({0, X, 0, 9, 10, 0}) << 9 << 4;
  QTest::newRow("seven strings") << Shape({X, 5, 5, 5, 5, 5, 5}, 5) << 5 << 4;
}

void ChordDiagramTest::fretsDrawn() {
  QFETCH(Fingering, fingering);
  QFETCH(int, first);
  QFETCH(int, count);
  const auto window = velmora::diagram::WindowOf(fingering, TestStyle());
  QCOMPARE(window.first, first);
  QCOMPARE(window.count, count);
  // The starting fret's number stands beside a shape drawn from above the nut.
  QCOMPARE(InkLeftOfTheStrings(Drawn(fingering)), first > 1);
}

void ChordDiagramTest::dotsAndBarre_data() {
  QTest::addColumn<Fingering>("fingering");
  QTest::addColumn<int>("shapes");
  QTest::newRow("C x32010: three dots") << Shape({X, 3, 2, 0, 1, 0}) << 3;
  QTest::newRow("Em 022000: two dots") << Shape({0, 2, 2, 0, 0, 0}) << 2;
  QTest::newRow("F 133211: a bar and three dots") << Shape({1, 3, 3, 2, 1, 1}, 1) << 4;
  QTest::newRow("Bm x24432: a bar and three dots") << Shape({X, 2, 4, 4, 3, 2}, 2) << 4;
  QTest::newRow("all open: nothing red") << Shape({0, X, 0, 0, 0, 0}) << 0;
  QTest::newRow("seven strings at fret 5: one bar") << Shape({X, 5, 5, 5, 5, 5, 5}, 5) << 1;
}

void ChordDiagramTest::dotsAndBarre() {
  QFETCH(Fingering, fingering);
  QFETCH(int, shapes);
  QCOMPARE(FingerShapes(Drawn(fingering)), shapes);
}

void ChordDiagramTest::pictures() {
  // A symbol and note names too, as a printed sheet would have them.
  Fingering f = Shape({1, 3, 3, 2, 1, 1}, 1);
  f.symbol = QStringLiteral("F");
  const char* names[] = {"", "Фа", "До", "Ля", "Фа", "До", "Фа"};
  for (int s = 1; s <= 6; ++s) {
    f.noteNames[static_cast<std::size_t>(s)] = QString::fromUtf8(names[s]);
  }
  const QSizeF natural = velmora::diagram::NaturalSize(f, TestStyle());
  QVERIFY(natural.width() > 0 && natural.height() > natural.width());
  QVERIFY(Drawn(f, (natural * 2).toSize()).save(QStringLiteral(PICTURE_DIR "/F-named.png")));
  QVERIFY(Drawn(Shape({X, 3, 5, 5, 5, 3}, 3)).save(QStringLiteral(PICTURE_DIR "/C-at-3.png")));
  QVERIFY(Drawn(Shape({X, X, 0, 0, 3, 2, 1})).save(QStringLiteral(PICTURE_DIR "/seven.png")));
}

QTEST_MAIN(ChordDiagramTest)
#include "tst_chord_diagram.moc"
