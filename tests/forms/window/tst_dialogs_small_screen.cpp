// The About box and the fretboard dialog on a screen smaller than they are: run on a
// 640 x 480 screen scaled by two, 320 x 240 (CMakeLists.txt sets it up). Each dialog
// stays within the screen's free area, every control can be scrolled into view, and
// the buttons scrolled to answer a click or a key.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "forms/Unit3.h"
#include "forms/UnitGrif.h"

namespace {

struct IgnoringTarget : velmora::FretboardSettingsTarget {
  int count = 0;
  void SetFirstFretOnLeft(bool /*left*/) override {}
  void SetFirstStringOnTop(bool /*top*/) override {}
  void SetFretCount(int n) override { count = n; }
  std::string SaveFretboardSettings(int /*index*/) override { return {}; }
};

QRect GlobalRect(const QWidget* w) {
  return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Shows the dialog without waiting in its own event loop, as exec() would.
void Show(QDialog& dialog) {
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Every named label and button of `dialog` is scrolled to and then lies within the
// viewport and the screen, as far as they can hold it.
void EveryControlScrollsIntoView(QDialog& dialog) {
  auto* scroll = dialog.findChild<QScrollArea*>(dialog.objectName() + QStringLiteral("Scroll"));
  QVERIFY(scroll != nullptr);
  QVERIFY2(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible(),
           "the dialog is larger than this screen");
  const QRect area = dialog.screen()->availableGeometry();
  QVERIFY2(area.contains(dialog.frameGeometry()),
           qPrintable(QStringLiteral("%1: %2 x %3 on %4 x %5")
                          .arg(dialog.objectName())
                          .arg(dialog.frameGeometry().width())
                          .arg(dialog.frameGeometry().height())
                          .arg(area.width())
                          .arg(area.height())));
  int checked = 0;
  for (QWidget* control : scroll->widget()->findChildren<QWidget*>()) {
    if ((qobject_cast<QLabel*>(control) == nullptr &&
         qobject_cast<QAbstractButton*>(control) == nullptr) ||
        control->objectName().isEmpty() || !control->isVisibleTo(&dialog)) {
      continue;
    }
    scroll->ensureWidgetVisible(control, 0, 0);
    // As much of it as the view can hold: of a line of text wider than the screen, its middle.
    const QRect rect = GlobalRect(control);
    const QRect view = GlobalRect(scroll->viewport()).intersected(area);
    QVERIFY2((rect & view).size() == rect.size().boundedTo(view.size()),
             qPrintable(control->objectName() + QStringLiteral(" stays out of view")));
    ++checked;
  }
  QVERIFY(checked >= 6);
}

}  // namespace

class DialogsSmallScreen : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QDir().mkpath(QStringLiteral(PICTURE_DIR));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The About box needs 331 pixels across and the fretboard dialog 433 x 249: this screen
    // must be narrower than both.
    QVERIFY2(area.width() < 331, qPrintable(QStringLiteral("the screen is %1 x %2: not small")
                                                .arg(area.width())
                                                .arg(area.height())));
  }

  void aboutBoxScrolls() {
    velmora::TForm3 box;
    Show(box);
    EveryControlScrollsIntoView(box);
    QVERIFY(box.grab().save(QStringLiteral(PICTURE_DIR "/small-screen-about.png")));
    auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("Form3Scroll"));
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("Button1"));
    scroll->ensureWidgetVisible(ok, 0, 0);
    QSignalSpy accepted(&box, &QDialog::accepted);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
  }

  void fretboardDialogScrolls() {
    IgnoringTarget target;
    velmora::TFormGrif dialog(target);
    dialog.FormCreate({});
    Show(dialog);
    EveryControlScrollsIntoView(dialog);
    auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("FormGrifScroll"));
    scroll->ensureWidgetVisible(dialog.findChild<QWidget*>(QStringLiteral("OkBtn")), 0, 0);
    QVERIFY(dialog.grab().save(QStringLiteral(PICTURE_DIR "/small-screen-grif.png")));
    // Enter still presses the default button, wherever the content is scrolled.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(target.count, 5);
  }
};

QTEST_MAIN(DialogsSmallScreen)
#include "tst_dialogs_small_screen.moc"
