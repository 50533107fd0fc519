// The fretboard dialog driven by its buttons and keys.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <optional>

#include "controls/EditNumQX.h"
#include "forms/UnitGrif.h"

using velmora::FretboardChoices;
using velmora::TFormGrif;

namespace {

// Records what the dialog applies and stores.
struct RecordingTarget : velmora::FretboardSettingsTarget {
  // Optional fields tell "never called" from a call with false or 0. The tests for Cancel and for
  // bad input depend on that difference.
  std::optional<bool> onLeft;
  std::optional<bool> onTop;
  std::optional<int> count;
  std::optional<int> savedIndex;
  // The answer to a save request. Empty means success; a test that wants a failure fills it before
  // pressing OK.
  std::string saveError;

  void SetFirstFretOnLeft(bool left) override { onLeft = left; }
  void SetFirstStringOnTop(bool top) override { onTop = top; }
  void SetFretCount(int n) override { count = n; }
  std::string SaveFretboardSettings(int index) override {
    savedIndex = index;
    return saveError;
  }
};

// Buttons are named after their box plus an index: "LeftRightBox" with 1 gives LeftRightBox1.
// Index 0 is left or top, index 1 right or bottom.
QRadioButton* Radio(TFormGrif& dialog, const char* box, int index) {
  return dialog.findChild<QRadioButton*>(QString::fromLatin1(box) + QString::number(index));
}

// EditCount is a compound control, and the typed text belongs to the line edit inside it. Keys and
// text go to that inner field.
QLineEdit* CountText(TFormGrif& dialog) {
  return dialog.findChild<velmora::TEditNumQX*>("EditCount")->EditBox();
}

}  // namespace

// Each test gives the dialog a recording target, fills it through FormCreate, acts on the controls
// and then looks at what the target received. The target is declared before the dialog because the
// dialog takes a reference to it.
class TestGrif : public QObject {
  Q_OBJECT

 private slots:
  void declaredStateShowsRightBottomAndTheCount() {
    RecordingTarget target;
    TFormGrif dialog(target);
    // Default choices stand for the declared state: right, bottom and 5 frets.
    dialog.FormCreate({});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка грифа"));
    QVERIFY(Radio(dialog, "LeftRightBox", 1)->isChecked());
    QCOMPARE(Radio(dialog, "LeftRightBox", 1)->text(), QStringLiteral("Справа"));
    QVERIFY(Radio(dialog, "UpDownBox", 1)->isChecked());
    QCOMPARE(Radio(dialog, "UpDownBox", 1)->text(), QStringLiteral("Снизу"));
    QCOMPARE(CountText(dialog)->text(), QStringLiteral("5"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
  }

  void formCreateShowsTheLoadedChoices() {
    RecordingTarget target;
    TFormGrif dialog(target);
    // Both true selects index 0 in both boxes, the opposite of the default, so a dialog that
    // ignored its argument would fail.
    dialog.FormCreate({.firstFretOnLeft = true, .firstStringOnTop = true, .fretCount = 8});
    QVERIFY(Radio(dialog, "LeftRightBox", 0)->isChecked());
    QVERIFY(Radio(dialog, "UpDownBox", 0)->isChecked());
    QCOMPARE(CountText(dialog)->text(), QStringLiteral("8"));
  }

  void okAppliesAndStores_data() {
    QTest::addColumn<int>("leftRight");
    QTest::addColumn<int>("upDown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("save");
    // The number the target must receive, which can differ from the typed one. The accepted range
    // is 3 to 10, and a value outside it is moved to the nearer end: 15 becomes 10 and 1 becomes
    // 3.
    QTest::addColumn<int>("count");

    QTest::newRow("left, top, 7, stored") << 0 << 0 << "7" << true << 7;
    QTest::newRow("right, bottom, 3, not stored") << 1 << 1 << "3" << false << 3;
    QTest::newRow("a typed 15 is read as 10") << 0 << 1 << "15" << true << 10;
    QTest::newRow("a typed 1 is read as 3") << 1 << 0 << "1" << false << 3;
    QTest::newRow("a leading plus is a number") << 1 << 0 << "+6" << true << 6;
  }

  void okAppliesAndStores() {
    QFETCH(int, leftRight);
    QFETCH(int, upDown);
    QFETCH(QString, typed);
    QFETCH(bool, save);
    QFETCH(int, count);

    RecordingTarget target;
    TFormGrif dialog(target);
    dialog.FormCreate({});
    dialog.show();
    Radio(dialog, "LeftRightBox", leftRight)->click();
    Radio(dialog, "UpDownBox", upDown)->click();
    CountText(dialog)->setText(typed);
    // Set in every row, so the outcome does not hang on the box's initial state.
    dialog.findChild<QCheckBox*>("SaveCheckBox")->setChecked(save);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);

    // The target takes a truth value, not an index: button 0 means left, so leftRight 0 must
    // arrive as true.
    QCOMPARE(target.onLeft, std::optional<bool>(leftRight == 0));
    QCOMPARE(target.onTop, std::optional<bool>(upDown == 0));
    QCOMPARE(target.count, std::optional<int>(count));
    // The save is requested only when the box is ticked, while the three choices above are applied
    // either way.
    QCOMPARE(target.savedIndex.has_value(), save);
    if (save) {
      // The save receives the button's index, so left is 0 here although it was true in the call
      // above.
      QCOMPARE(*target.savedIndex, leftRight);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
  }

  void cancelAppliesNothingAndKeepsWhatTheUserLeft() {
    RecordingTarget target;
    TFormGrif dialog(target);
    dialog.FormCreate({});
    dialog.show();
    Radio(dialog, "LeftRightBox", 0)->click();
    CountText(dialog)->setText("9");
    QTest::mouseClick(dialog.findChild<QPushButton*>("CansBtn"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!target.onLeft && !target.onTop && !target.count && !target.savedIndex);
    // Shown again without FormCreate, so the controls keep what the user left. The 9 appears
    // although it was never applied.
    dialog.show();
    QVERIFY(Radio(dialog, "LeftRightBox", 0)->isChecked());
    QCOMPARE(CountText(dialog)->text(), QStringLiteral("9"));
  }

  void enterActsAsReadyAndEscapeAsCancel() {
    RecordingTarget target;
    TFormGrif dialog(target);
    dialog.FormCreate({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CountText(dialog)->setFocus();
    // Sent to the count field and not to the dialog, to show that the field lets Escape and Enter
    // through.
    QTest::keyClick(CountText(dialog), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!target.count);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CountText(dialog)->setFocus();
    QTest::keyClick(CountText(dialog), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // Still the 5 from FormCreate. Since count was empty after Escape, this value can only come
    // from Enter.
    QCOMPARE(target.count, std::optional<int>(5));
  }

  void aLonePlusKeepsTheDialogOpenAndStoresNothing() {
    RecordingTarget target;
    TFormGrif dialog(target);
    QString shown;
    // Catches the error text in place of the dialog's own display, so the test can go on and
    // compare it.
    dialog.SetErrorPresenter([&](const QString& m) { shown = m; });
    dialog.FormCreate({});
    dialog.show();
    Radio(dialog, "LeftRightBox", 0)->click();
    // Selecting first makes the typed plus replace the 5. Typed keys pass the field's input check,
    // which setText would skip, and a lone plus gets through because it may begin a number such as
    // +6.
    CountText(dialog)->selectAll();
    QTest::keyClicks(CountText(dialog), "+");
    QCOMPARE(CountText(dialog)->text(), QStringLiteral("+"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);

    QVERIFY(shown.contains('+'));
    QVERIFY(dialog.isVisible());
    // The side is applied before the count is read. A count that cannot be read stops the work
    // there, so neither the count nor the save reaches the target.
    QVERIFY(!target.count);
    QVERIFY(!target.savedIndex);
    // The side chosen is already in force and shows at the next layout.
    QCOMPARE(target.onLeft, std::optional<bool>(true));
  }

  void aFailedSaveIsReportedAndTheChoicesStayInForce() {
    RecordingTarget target;
    target.saveError = "Не удалось сохранить настройки в файл /x/Velmora.conf: Permission denied";
    TFormGrif dialog(target);
    QString shown;
    dialog.SetErrorPresenter([&](const QString& m) { shown = m; });
    dialog.FormCreate({});
    dialog.show();
    // Without the tick no save would be tried, and the prepared error would never be returned.
    dialog.findChild<QCheckBox*>("SaveCheckBox")->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    QCOMPARE(shown.toStdString(), target.saveError);
    // The choices are applied before the save, so its failure does not take them back. Unlike a
    // bad count, it does not keep the dialog open either.
    QCOMPARE(target.count, std::optional<int>(5));
    QVERIFY(!dialog.isVisible());
  }

  void picture() {
    RecordingTarget target;
    TFormGrif dialog(target);
    dialog.FormCreate({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A relative name, so the picture lands in the folder the test is run from.
    QVERIFY(dialog.grab().toImage().save(QStringLiteral("FormGrif.png")));
  }
};

QTEST_MAIN(TestGrif)
#include "tst_grif.moc"
