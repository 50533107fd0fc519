// Chord diagrams as files: the SVG read back (its strings, fret lines, dots, barre
// and texts), the PNG's size at 1x and 2x, and chord sheets written as PDF,
// counted and rendered to pictures with pdftoppm. The files are left in the
// build tree to be looked at.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

#include "core/FingeringText.h"
#include "core/SheetChords.h"
#include "diagram/DiagramFiles.h"
#include "diagram/DiagramOf.h"

using velmora::diagram::Fingering;

namespace {

// mkpath also succeeds when the folder exists, so any test can ask for it first, in any order.
QString PictureDir() {
  QDir().mkpath(QStringLiteral(PICTURE_DIR));
  return QStringLiteral(PICTURE_DIR);
}

// The text lists frets from the lowest-pitched string to string 1. Only frets go in: the chord
// symbol, the note names and the barre that the tests look for are worked out from them by
// FingeringOfFrets.
Fingering Typed(const char* frets, int strings = 6) {
  const auto parsed = velmora::ParseFingering(frets, strings);
  return velmora::diagram::FingeringOfFrets(strings, parsed.StringFret, velmora::SiLetter::H);
}

// What an SVG file of a diagram holds, read back as XML.
struct SvgContent {
  bool valid = false;
  int strings = 0;    // upright lines, all of one length
  int fretLines = 0;  // lines across, the nut among them
  int crosses = 0;    // short slanted lines: two for each x
  int dots = 0;       // filled red circles
  int bars = 0;       // filled red paths: the barre
  int rings = 0;      // circles not filled: o above an open string
  QStringList texts;
};

// Reads the XML once and sorts shapes by geometry and colour. A shape's colour is the fill of its
// innermost open group; every group pushes one entry, an empty one if it has no fill, so that the
// removal at its end tag always matches. Fills of outer groups are not looked up.
SvgContent ReadSvg(const QByteArray& svg) {
  SvgContent c;
  QXmlStreamReader xml(svg);
  QStringList fills;  // the fill of each open group
  double stringLength = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QStringLiteral("g")) {
      fills.removeLast();
    }
    if (!xml.isStartElement()) {
      continue;
    }
    const auto a = xml.attributes();
    if (xml.name() == QStringLiteral("g")) {
      fills << a.value(QStringLiteral("fill")).toString();
    } else if (xml.name() == QStringLiteral("polyline")) {
      const QStringList points =
          a.value(QStringLiteral("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // Strings, fret lines and strokes of an x are all two-point polylines; anything longer is no
      // straight line and is not counted.
      if (points.size() != 2) {
        continue;
      }
      const QStringList p = points[0].split(QLatin1Char(','));
      const QStringList q = points[1].split(QLatin1Char(','));
      const double dx = std::abs(p[0].toDouble() - q[0].toDouble());
      const double dy = std::abs(p[1].toDouble() - q[1].toDouble());
      if (dx < 0.01) {
        // The first upright line always counts; a later one counts only if its length is within
        // 0.01 of the upright line before it. A full count therefore also shows that the strings
        // are equally long.
        c.strings += stringLength == 0 || std::abs(dy - stringLength) < 0.01 ? 1 : 0;
        stringLength = dy;
      } else if (dy < 0.01) {
        ++c.fretLines;
      } else {
        ++c.crosses;
      }
    } else if (xml.name() == QStringLiteral("circle")) {
      const bool red = !fills.isEmpty() && fills.last() == QStringLiteral("#ff0000");
      (red ? c.dots : c.rings) += 1;
    } else if (xml.name() == QStringLiteral("path")) {
      c.bars += !fills.isEmpty() && fills.last() == QStringLiteral("#ff0000") ? 1 : 0;
    } else if (xml.name() == QStringLiteral("text")) {
      c.texts << xml.readElementText();
    }
  }
  // The loop ends both at the end of the document and at an XML error, so only hasError tells a
  // complete reading from a broken one.
  c.valid = !xml.hasError();
  return c;
}

bool HasRed(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // White fails on green and blue, black on red, so neither paper nor ink passes for a dot.
      if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) {
        return true;
      }
    }
  }
  return false;
}

// Renders `pdf` page by page into PNG files beside it; the number of pages.
int RenderPdf(const QString& pdf) {
  const QString stem = pdf.left(pdf.size() - 4);
  QProcess render;
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf, stem});
  // A missing pdftoppm, a run longer than 60 seconds and a failing exit code all give -1, which
  // can never equal an expected page count.
  if (!render.waitForFinished(60000) || render.exitCode() != 0) {
    return -1;
  }
  const QFileInfo info(stem);
  return static_cast<int>(
      QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.png")}).size());
}

velmora::diagram::Sheet SheetOf(const char* symbols, int strings = 6) {
  velmora::diagram::Sheet sheet;
  for (const auto& chord : velmora::SheetChords(symbols, velmora::SiLetter::H, strings, false)) {
    // Symbols without a drawing are left out, so a sheet can hold fewer diagrams than symbols: "Am
    // Cxyz C x7 G" gives 3.
    if (chord.Drawn() != nullptr) {
      sheet.diagrams.push_back(
          velmora::diagram::FingeringOfSheetChord(chord, velmora::SiLetter::H, true));
    }
  }
  return sheet;
}

}  // namespace

// Lets the test tables carry a Fingering in a column. The macro specialises a Qt template, so it
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Fingering)

class DiagramFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void svgHoldsTheFingering_data() {
    QTest::addColumn<Fingering>("fingering");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("fretLines");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("muted");
    QTest::addColumn<int>("open");
    QTest::addColumn<QString>("fretNumber");
    // Values follow the column order. For x32010: five lines around four frets, dots on 3, 2 and
    // 1, no bar, one x, two o. For 133211 the bar takes the three strings on fret 1, leaving dots
    // on 3, 3 and 2. Commas separate the frets when some have two digits.
    QTest::newRow("C") << Typed("x32010") << "C" << 5 << 3 << 0 << 1 << 2 << QString();
    QTest::newRow("F, barre") << Typed("133211") << "F" << 5 << 3 << 1 << 0 << 0 << QString();
    QTest::newRow("high, barre") << Typed("x,10,12,12,11,10") << "Gm" << 5 << 3 << 1 << 1 << 0
                                 << QStringLiteral("10");
    QTest::newRow("seven strings")
        << Typed("x030000", 7) << "G" << 5 << 1 << 0 << 1 << 5 << QString();
  }
  void svgHoldsTheFingering() {
    QFETCH(Fingering, fingering);
    QFETCH(QString, file);
    QFETCH(int, fretLines);
    QFETCH(int, dots);
    QFETCH(int, bars);
    QFETCH(int, muted);
    QFETCH(int, open);
    QFETCH(QString, fretNumber);
    const QByteArray svg = velmora::diagram::DiagramSvg(fingering);
    // The row's name becomes the file name. The picture is written before the checks, so it is
    // there to look at when one of them fails.
    QFile out(PictureDir() + QStringLiteral("/%1.svg").arg(QTest::currentDataTag()));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(svg);
    const SvgContent c = ReadSvg(svg);
    QVERIFY(c.valid);
    QCOMPARE(c.strings, fingering.stringCount);
    QCOMPARE(c.fretLines, fretLines);
    QCOMPARE(c.dots, dots);
    QCOMPARE(c.bars, bars);
    QCOMPARE(c.crosses, 2 * muted);
    QCOMPARE(c.rings, open);
    QVERIFY2(c.texts.contains(fingering.symbol), qPrintable(c.texts.join(' ')));
    QVERIFY2(fingering.symbol.startsWith(file), qPrintable(fingering.symbol));
    // contains compares whole texts, so the "high, barre" row needs "10" as a text of its own.
    QCOMPARE(c.texts.contains(fretNumber), !fretNumber.isEmpty());
    // The note under every sounding string.
    for (int s = 1; s <= fingering.stringCount; ++s) {
      if (fingering.frets[static_cast<std::size_t>(s)] != velmora::diagram::kMuted) {
        QVERIFY(c.texts.contains(fingering.noteNames[static_cast<std::size_t>(s)]));
      }
    }
  }

  void pngIsTwiceAsLargeAtTwice() {
    const Fingering f = Typed("133211");
    // Rounded to whole pixels before scaling: a width of 100.4 gives 100, and the picture at 2
    // must then be 200 wide, not 201.
    const QSize one = velmora::diagram::FileSize(f).toSize();
    for (const int scale : {1, 2}) {
      const QString path = PictureDir() + QStringLiteral("/F-%1x.png").arg(scale);
      QCOMPARE(velmora::diagram::WriteDiagram(path, f, velmora::diagram::FileType::Png, scale),
               QString());
      const QImage read(path);
      QCOMPARE(read.size(), one * scale);
      QVERIFY(HasRed(read));
      // qRgb has full alpha, so a transparent corner would fail as well as a coloured one.
      QCOMPARE(read.pixel(0, 0), qRgb(255, 255, 255));
    }
  }

  void aFileThatCannotBeWrittenSaysWhy() {
    // The folder must stay absent from the build tree: both writers are expected to return a
    // message, where success returns an empty string.
    const QString path = PictureDir() + QStringLiteral("/no such folder/C.svg");
    QVERIFY(!velmora::diagram::WriteDiagram(path, Typed("x32010"), velmora::diagram::FileType::Svg)
                 .isEmpty());
    QVERIFY(!velmora::diagram::WriteSheetPdf(PictureDir() + QStringLiteral("/no such/s.pdf"),
                                             SheetOf("C"))
                 .isEmpty());
  }

  void sheetFillsItsPages_data() {
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("strings");
    QTest::addColumn<int>("diagrams");
    QTest::addColumn<int>("pages");
    QTest::newRow("eight") << "Am F C G7 H7 Em Cmaj7 Dm" << 6 << 8 << 1;
    QTest::newRow("seven strings") << "G D7 Em C Am7 H7" << 7 << 6 << 1;
    QTest::newRow("unreadable") << "Am Cxyz C x7 G" << 6 << 3 << 1;
    const QString many = QStringLiteral("C Dm Em F G Am H7 E ").repeated(7);
    // Eight symbols seven times make 56 diagrams. Four pages for them means that a full page holds
    // 14 to 18.
    QTest::newRow("fifty-six") << many << 6 << 56 << 4;
  }
  void sheetFillsItsPages() {
    QFETCH(QString, symbols);
    QFETCH(int, strings);
    QFETCH(int, diagrams);
    QFETCH(int, pages);
    const auto sheet = SheetOf(symbols.toUtf8().constData(), strings);
    QCOMPARE(static_cast<int>(sheet.diagrams.size()), diagrams);
    const QString pdf = PictureDir() + QStringLiteral("/sheet-%1.pdf").arg(QTest::currentDataTag());
    QCOMPARE(velmora::diagram::WriteSheetPdf(pdf, sheet), QString());
    QCOMPARE(velmora::diagram::SheetPageCount(sheet), pages);
    QCOMPARE(RenderPdf(pdf), pages);
    // RenderPdf has to run first, as it makes this picture. pdftoppm pads page numbers to equal
    // width, so page 1 is "-1" up to nine pages and "-01" from ten.
    const QImage first(pdf.left(pdf.size() - 4) +
                       (pages > 9 ? QStringLiteral("-01.png") : QStringLiteral("-1.png")));
    QVERIFY(HasRed(first));
  }
};

QTEST_MAIN(DiagramFilesTest)
#include "tst_diagram_files.moc"
