// The window on a screen smaller than it: run on a 640 x 480 screen and on a
// 1280 x 800 screen scaled by two (CMakeLists.txt sets both up). The window
// stays within the screen's available area, and every control can be scrolled
// into view and clicked there.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "WindowFixture.h"
#include "forms/MyShape.h"

using velmora::testing::QuietSettings;
using velmora::testing::Window;

class WindowSmallScreen : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void windowStaysWithinTheScreen();
  void everyControlCanBeScrolledIntoView_data();
  void everyControlCanBeScrolledIntoView();
  void clicksReachTheControlsScrolledTo();
};

namespace {

QRect GlobalRect(const QWidget* w) {
  return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// The controls a person clicks or reads: buttons, check boxes, labels and the
// shapes of the string rows, wherever they are in the window.
bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr ||
         qobject_cast<const QLabel*>(w) != nullptr ||
         qobject_cast<const velmora::TMyShape*>(w) != nullptr;
}

velmora::Settings SevenStrings() {
  velmora::Settings s = QuietSettings();
  s.StringCount = 7;
  return s;
}

}  // namespace

void WindowSmallScreen::initTestCase() {
  QDir().mkpath(QStringLiteral(PICTURE_DIR));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The window needs 666 pixels across and about 490 down; this screen must have less.
  QVERIFY2(
      area.width() < 666 || area.height() < 480,
      qPrintable(
          QStringLiteral("the screen is %1 x %2: not small").arg(area.width()).arg(area.height())));
}

void WindowSmallScreen::windowStaysWithinTheScreen() {
  for (const velmora::Settings& settings : {QuietSettings(), SevenStrings()}) {
    Window w(settings);
    const QRect area = w.form->screen()->availableGeometry();
    QVERIFY2(area.contains(w.form->frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3 x %4 on a screen area of %5 x %6")
                            .arg(w.form->frameGeometry().x())
                            .arg(w.form->frameGeometry().y())
                            .arg(w.form->frameGeometry().width())
                            .arg(w.form->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    QVERIFY(area.contains(GlobalRect(w.form->menuBar())));
  }
  Window w;
  QVERIFY(w.form->grab().save(QStringLiteral(PICTURE_DIR "/small-screen.png")));
}

void WindowSmallScreen::everyControlCanBeScrolledIntoView_data() {
  QTest::addColumn<int>("strings");
  QTest::newRow("six strings") << 6;
  QTest::newRow("seven strings") << 7;
}

void WindowSmallScreen::everyControlCanBeScrolledIntoView() {
  QFETCH(int, strings);
  velmora::Settings settings = QuietSettings();
  settings.StringCount = static_cast<std::uint8_t>(strings);
  Window w(settings);
  auto* scroll = w.Find<QScrollArea>(QStringLiteral("Form1Scroll"));
  const QRect area = w.form->screen()->availableGeometry();
  int checked = 0;
  for (QWidget* control : w.Find(QStringLiteral("Form1Client"))->findChildren<QWidget*>()) {
    if (!IsControl(control) || !control->isVisibleTo(w.form.get()) ||
        control->objectName().isEmpty()) {
      continue;
    }
    scroll->ensureWidgetVisible(control, 0, 0);
    const QRect rect = GlobalRect(control);
    const QRect view = GlobalRect(scroll->viewport());
    QVERIFY2(view.contains(rect) && area.contains(rect),
             qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5 stays out of view")
                            .arg(control->objectName())
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height())));
    ++checked;
  }
  QVERIFY(checked > 60);
}

// Scrolled to the far corners, the controls there answer a click.
void WindowSmallScreen::clicksReachTheControlsScrolledTo() {
  Window w;
  auto* scroll = w.Find<QScrollArea>(QStringLiteral("Form1Scroll"));
  QVERIFY(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible());
  const auto clickInView = [&](const char* name) {
    QWidget* control = w.Find(QString::fromLatin1(name));
    scroll->ensureWidgetVisible(control, 0, 0);
    QTest::mouseClick(control, Qt::LeftButton);
  };
  clickInView("But5");  // the chord-type panel's bottom left, near the right edge
  QCOMPARE(w.Engine().Selection().ChordType, velmora::ChordTypeCode::Fifth);
  clickInView("ButSi");
  QCOMPARE(int{w.Engine().Selection().Tonic}, 12);
  clickInView("Lab3");  // under the board, near the bottom
  QCOMPARE(w.Board().BarreFret, 3);
  clickInView("off6");  // the lowest string's mute button
  QVERIFY(w.Board().IsMuted(6));
  QVERIFY(w.form->grab().save(QStringLiteral(PICTURE_DIR "/small-screen-scrolled.png")));
}

QTEST_MAIN(WindowSmallScreen)
#include "tst_window_small_screen.moc"
