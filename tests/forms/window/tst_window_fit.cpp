// What a person sees must fit where it is drawn: every note name before its
// string line in either orientation, the sound button's picture and caption
// in its middle, and the chord-type buttons' hints spelled right.
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "forms/Fonts.h"
#include "forms/MyStrun.h"

using velmora::testing::QuietSettings;
using velmora::testing::Window;

class WindowFit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir().mkpath(QStringLiteral(PICTURE_DIR)); }
  void noteNamesFitBeforeTheirStringLines_data();
  void noteNamesFitBeforeTheirStringLines();
  void soundButtonCentresItsPictureAndCaption();
  void chordTypeHints_data();
  void chordTypeHints();
};

namespace {

const char* const kTonicButtons[] = {"ButDo",  "ButDoD", "ButRe",   "ButReD", "ButMi",  "ButFa",
                                     "ButFaD", "ButSol", "ButSolD", "ButLa",  "ButLaD", "ButSi"};
const char* const kSomeTypes[] = {"ButSimpl", "ButSept", "ButSus", "But13", "ButAug", "ButDim"};

// Why the note label of string `s` does not fit, or empty.
QString LabelProblem(const Window& w, int s) {
  const velmora::TMyStrun* row = w.Fretboard().Strun(s);
  const QLabel* label = row->Nota;
  if (label->text().isEmpty()) {
    return {};
  }
  const QString name = QStringLiteral("string %1 \"%2\"").arg(s).arg(label->text());
  if (label->x() != 10) {
    return name + QStringLiteral(" left its place: x %1").arg(label->x());
  }
  // At least one pixel of the window between the name and the line.
  if (label->geometry().right() >= row->Struna->x() - 1) {
    return name + QStringLiteral(" reaches x %1, the string line starts at %2")
                      .arg(label->geometry().right())
                      .arg(row->Struna->x());
  }
  const QSize text = velmora::TextExtent(label->font(), label->text());
  if (label->width() < text.width() || label->height() < text.height()) {
    return name + QStringLiteral(" is cut: %1 wide for %2").arg(label->width()).arg(text.width());
  }
  const int lineMiddle = row->Struna->y() + row->Struna->height() / 2;
  const int labelMiddle = label->y() + label->height() / 2;
  if (std::abs(lineMiddle - labelMiddle) > 2) {
    return name + QStringLiteral(" stands off its line: middle %1, line %2")
                      .arg(labelMiddle)
                      .arg(lineMiddle);
  }
  return {};
}

}  // namespace

void WindowFit::noteNamesFitBeforeTheirStringLines_data() {
  QTest::addColumn<int>("strings");
  QTest::addColumn<bool>("firstFretLeft");
  QTest::newRow("six, first fret right") << 6 << false;
  QTest::newRow("six, first fret left") << 6 << true;
  QTest::newRow("seven, first fret right") << 7 << false;
  QTest::newRow("seven, first fret left") << 7 << true;
}

void WindowFit::noteNamesFitBeforeTheirStringLines() {
  QFETCH(int, strings);
  QFETCH(bool, firstFretLeft);
  velmora::Settings settings = QuietSettings();
  settings.StringCount = static_cast<std::uint8_t>(strings);
  settings.FirstFretOnLeft = firstFretLeft;
  Window w(settings);
  QSet<QString> seen;
  for (const char* tonic : kTonicButtons) {
    w.Click(QString::fromLatin1(tonic));
    for (const char* type : kSomeTypes) {
      w.Click(QString::fromLatin1(type));
      for (int s = 1; s <= strings; ++s) {
        const QString problem = LabelProblem(w, s);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("%1 %2: %3").arg(tonic, type, problem)));
        seen.insert(w.Fretboard().Strun(s)->Nota->text());
      }
    }
  }
  // The longest names must have been drawn, or the test proves nothing.
  QVERIFY(seen.contains(QStringLiteral("Соль#")));
  QVERIFY(seen.contains(QStringLiteral("Соль")));
  // Соль# major, where string 1 plays Соль#: a picture to look at.
  w.Click(QStringLiteral("ButSolD"));
  w.Click(QStringLiteral("ButSimpl"));
  const QString file = QStringLiteral(PICTURE_DIR "/note-names-%1-%2.png")
                           .arg(strings)
                           .arg(firstFretLeft ? QStringLiteral("left") : QStringLiteral("right"));
  QVERIFY(w.form->grab().save(file));
}

void WindowFit::soundButtonCentresItsPictureAndCaption() {
  Window w;
  auto* button = w.Find<QToolButton>(QStringLiteral("SoundBtn"));
  QVERIFY(!button->isHidden());
  const QImage image = button->grab().toImage();
  QVERIFY(image.save(QStringLiteral(PICTURE_DIR "/sound-button.png")));
  // The ink: every column with a pixel of another colour than the button's face.
  const QRgb face = image.pixel(image.width() / 2, 1);
  int left = image.width();
  int right = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 2; y < image.height() - 2; ++y) {
      const QColor c = image.pixelColor(x, y);
      const QColor f(face);
      if (std::abs(c.red() - f.red()) + std::abs(c.green() - f.green()) +
              std::abs(c.blue() - f.blue()) >
          60) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  QVERIFY2(right > left, "nothing drawn on the sound button");
  const int inkWidth = right - left + 1;
  // The picture (16 pixels) and the caption beside it.
  QVERIFY2(inkWidth > 16 + button->fontMetrics().horizontalAdvance(button->text()) / 2,
           qPrintable(QStringLiteral("ink %1 wide").arg(inkWidth)));
  const double inkMiddle = (left + right) / 2.0;
  const double buttonMiddle = (image.width() - 1) / 2.0;
  QVERIFY2(std::abs(inkMiddle - buttonMiddle) <= 2.0,
           qPrintable(QStringLiteral("picture and caption span %1..%2 of %3")
                          .arg(left)
                          .arg(right)
                          .arg(image.width())));
}

void WindowFit::chordTypeHints_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("hint");
  // "Задержанное трезвучие": the sus chord is the suspended triad, spelled right.
  const std::pair<const char*, const char*> rows[] = {
      {"ButSimpl", ""},
      {"ButSept", ""},
      {"ButSext", ""},
      {"ButSus", "Задержанное трезвучие"},
      {"But69", ""},
      {"But7", "Септ-аккорд"},
      {"But9", "Нон-аккорд"},
      {"But11", "УнДецим-аккорд"},
      {"But13", "ТерцДецим-аккорд"},
      {"ButAug", "Увеличенный аккорд"},
      {"ButDim", "Уменьшенный аккорд"},
      {"But5", ""},
  };
  for (const auto& [button, hint] : rows) {
    QTest::newRow(button) << QString::fromLatin1(button) << QString::fromUtf8(hint);
  }
}

void WindowFit::chordTypeHints() {
  QFETCH(QString, button);
  QFETCH(QString, hint);
  Window w;
  QCOMPARE(w.Find(button)->toolTip(), hint);
}

QTEST_MAIN(WindowFit)
#include "tst_window_fit.moc"
