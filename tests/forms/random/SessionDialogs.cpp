// The two modal dialogs of the session: the fretboard dialog and the About box,
// each driven from inside its own modal loop.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "RandomSession.h"
#include "controls/EditNumQX.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "forms/UnitGrif.h"
#include "forms/VelmoraApp.h"

namespace velmora::random_use {

namespace {

// The check text is what Shrink compares to decide whether a shorter sequence breaks the same
// rule, so keep it constant for a rule and put names and values in the detail.
std::optional<Failure> Fail(std::string check, std::string detail) {
  return Failure{std::move(check), std::move(detail)};
}

// Asked only for keys whose ch is 0. Special::None ends in Qt::Key_unknown.
Qt::Key KeyOf(FieldKey::Special special) {
  switch (special) {
    case FieldKey::Special::Backspace:
      return Qt::Key_Backspace;
    case FieldKey::Special::Delete:
      return Qt::Key_Delete;
    case FieldKey::Special::Home:
      return Qt::Key_Home;
    case FieldKey::Special::End:
      return Qt::Key_End;
    case FieldKey::Special::Left:
      return Qt::Key_Left;
    case FieldKey::Special::Right:
      return Qt::Key_Right;
    case FieldKey::Special::Up:
      return Qt::Key_Up;
    case FieldKey::Special::Down:
      return Qt::Key_Down;
    case FieldKey::Special::None:
      break;
  }
  return Qt::Key_unknown;
}

// The fret count a person means by the text of the count field: digits after an
// optional plus sign, brought into 3..10; none when the text is no number.
std::optional<int> MeantFretCount(const QString& text) {
  // An empty text, a minus sign, a blank or a letter anywhere does not match, and the caller then
  // expects the dialog to refuse the count.
  static const QRegularExpression number(QStringLiteral("^\\+?([0-9]+)$"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) {
    return std::nullopt;
  }
  // Leading zeros go first so that the length test below counts significant digits: "0007" becomes
  // "7", and "000" keeps one zero.
  QString digits = match.captured(1);
  while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
    digits.remove(0, 1);
  }
  // More than three digits without a leading zero is beyond the top of the range. Deciding it here
  // keeps a very long number away from toInt, which gives 0 on overflow and would turn into the
  // minimum instead of the maximum.
  if (digits.size() > 3) {
    return kMaxFret;
  }
  // "12" gives 10, "2" and "0" give 3.
  return std::clamp(digits.toInt(), kMinFretCount, kMaxFret);
}

// Closing by OK or Enter applies the dialog; after Cancel or Escape the settings must be as they
// were.
bool IsOkClose(DialogClose close) {
  return close == DialogClose::OkButton || close == DialogClose::EnterKey;
}

}  // namespace

// open() does not return until the modal loop ends, so `inside` is started by a zero timer that
// fires within that loop. `dialog` must be a QDialog, because it is closed through done(). A
// failure from `inside` takes precedence over the one for a dialog left open.
std::optional<Failure> Session::RunModal(QWidget* dialog, const std::function<void()>& open,
                                         const std::function<std::optional<Failure>()>& inside,
                                         const char* what) {
  std::optional<Failure> failure;
  bool ran = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, dialog, [&] {
    ran = true;
    failure = inside();
    if (dialog->isVisible()) {
      if (!failure) {
        failure = Failure{what, "the dialog was still open after its last step"};
      }
      // Closed anyway, so that the modal loop ends and the run can report.
      qobject_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    }
  });
  // Started before open(), since the next line runs only after the dialog has closed.
  timer.start(0);
  open();
  // If open() came back without running an event loop, the timer is still waiting. It must not
  // fire any more, and `ran` being false shows that no dialog appeared.
  timer.stop();
  if (!ran && !failure) {
    return Fail(what, "no dialog came up");
  }
  return failure;
}

// Triggers the menu item, lets InsideFretboardDialog work the dialog, then compares the settings
// with those it expected. A menu item that cannot be reached makes the whole step a no-op that
// succeeds.
std::optional<Failure> Session::FretboardDialog(const DialogSteps& steps) {
  auto* item = qobject_cast<QAction*>(Named("N5"));
  if (!Reachable(item)) {
    return std::nullopt;
  }
  // Output recorded before the dialog is checked first, so a failure in it is not put down to the
  // dialog.
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  // `expected` begins as a copy of these settings and is altered only for an OK or Enter close.
  // After Cancel or Escape the comparison therefore demands that nothing changed.
  const Settings before = Form().CurrentSettings();
  const int barre = Form().Engine().Fretboard().BarreFret;
  Settings expected = before;
  bool savedNow = false;
  if (auto f = RunModal(
          &app_->FormGrif(), [item] { item->trigger(); },
          [&] { return InsideFretboardDialog(steps, expected, savedNow); }, "fretboard dialog")) {
    return f;
  }
  if (app_->FormGrif().isVisible()) {
    return Fail("fretboard dialog", "the dialog is still shown");
  }
  const Settings now = Form().CurrentSettings();
  if (!(now == expected)) {
    return Fail("fretboard dialog", "after the dialog: " + DescribeSettings(now) +
                                        "; expected: " + DescribeSettings(expected));
  }
  if (Form().Engine().Fretboard().BarreFret != barre) {
    return Fail("fretboard dialog", "the new layout lost the barre");
  }
  // Only the three fretboard fields move into stored_, and only when the count was a number and
  // the save box was ticked. Without that the new layout is in force but the stored one stays.
  if (savedNow) {
    stored_.FirstFretOnLeft = now.FirstFretOnLeft;
    stored_.FirstStringOnTop = now.FirstStringOnTop;
    stored_.FretCount = now.FretCount;
  }
  return CheckAll();
}

// Runs inside the modal loop. It checks that the dialog shows what was last left in it, plays the
// steps, derives `expected` and `savedNow` from the controls before closing, and afterwards
// remembers the controls for the next opening.
std::optional<Failure> Session::InsideFretboardDialog(const DialogSteps& steps, Settings& expected,
                                                      bool& savedNow) {
  TFormGrif& grif = app_->FormGrif();
  const std::array<QRadioButton*, 2> leftRight = {
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox0")),
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox1"))};
  const std::array<QRadioButton*, 2> upDown = {
      grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox0")),
      grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox1"))};
  QLineEdit* count = grif.findChild<TEditNumQX*>(QStringLiteral("EditCount"))->EditBox();
  auto* save = grif.findChild<QCheckBox*>(QStringLiteral("SaveCheckBox"));
  auto* ok = grif.findChild<QPushButton*>(QStringLiteral("OkBtn"));
  auto* cancel = grif.findChild<QPushButton*>(QStringLiteral("CansBtn"));

  if (!grif.isVisible()) {
    return Fail("fretboard dialog", "the dialog is not shown");
  }
  // The save box is ticked afresh at each opening, unlike the other controls, which keep their
  // last state.
  if (!save->isChecked()) {
    return Fail("fretboard dialog", "the save box was not ticked anew");
  }
  // -1 stands for a pair with neither radio button checked.
  const int shownLeftRight = leftRight[0]->isChecked() ? 0 : leftRight[1]->isChecked() ? 1 : -1;
  const int shownUpDown = upDown[0]->isChecked() ? 0 : upDown[1]->isChecked() ? 1 : -1;
  if (shownLeftRight != dialogLeftRight_ || shownUpDown != dialogUpDown_ ||
      count->text() != dialogCount_) {
    return Fail("fretboard dialog", "the dialog does not show what was last left in it");
  }

  if (steps.leftRight >= 0) {
    QTest::mouseClick(leftRight.at(steps.leftRight), Qt::LeftButton);
  }
  if (steps.upDown >= 0) {
    QTest::mouseClick(upDown.at(steps.upDown), Qt::LeftButton);
  }
  if (steps.clickCountField) {
    QTest::mouseClick(count, Qt::LeftButton);
  }
  // Keys are sent straight to the field, so they reach it even when the steps did not click it
  // first.
  for (const FieldKey& key : steps.keys) {
    if (key.ch != 0) {
      QTest::keyClick(count, key.ch);
    } else {
      QTest::keyClick(count, KeyOf(key.special));
    }
  }
  // A click toggles the box, so it is clicked only while ticked.
  if (steps.untickSave && save->isChecked()) {
    QTest::mouseClick(save, Qt::LeftButton);
  }
  // Keys go to the field once it has been used, else to the dialog.
  QWidget* keyTarget = steps.clickCountField || !steps.keys.empty() ? static_cast<QWidget*>(count)
                                                                    : static_cast<QWidget*>(&grif);
  const auto leave = [&](DialogClose how) {
    switch (how) {
      case DialogClose::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
      case DialogClose::CancelButton:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
      case DialogClose::EscapeKey:
        QTest::keyClick(keyTarget, Qt::Key_Escape);
        break;
      case DialogClose::EnterKey:
        QTest::keyClick(keyTarget, Qt::Key_Return);
        break;
    }
  };

  // Read before the dialog is left, because both the expected count and the message check need the
  // text as the user typed it.
  const QString text = count->text();
  const std::optional<int> meant = MeantFretCount(text);
  if (IsOkClose(steps.close)) {
    // The two choices of side are in force even when the count turns out to be no number.
    expected.FirstFretOnLeft = leftRight[0]->isChecked();
    expected.FirstStringOnTop = upDown[0]->isChecked();
    // For "abc" with the left side chosen, the side changes, but FretCount keeps its old value and
    // savedNow stays false even with the save box ticked.
    if (meant) {
      expected.FretCount = static_cast<std::uint8_t>(*meant);
      savedNow = save->isChecked();
    }
  }
  leave(steps.close);
  // A refused count must leave the dialog open and produce a single message containing the text.
  // messages_ is then emptied so that the next refusal is counted from zero. closeAgain has to be
  // Cancel or Escape, since OK would meet the same text again.
  if (IsOkClose(steps.close) && !meant) {
    if (!grif.isVisible()) {
      return Fail("count that is no number", Quoted(text) + " closed the dialog");
    }
    if (messages_.size() != 1 || !messages_.front().contains(text)) {
      return Fail("count that is no number",
                  Quoted(text) + " was not reported once, naming the text");
    }
    messages_.clear();
    leave(steps.closeAgain);
  }
  // Recorded after Cancel and Escape too: the dialog shows abandoned choices again at its next
  // opening, although the settings did not take them.
  dialogLeftRight_ = leftRight[0]->isChecked() ? 0 : leftRight[1]->isChecked() ? 1 : -1;
  dialogUpDown_ = upDown[0]->isChecked() ? 0 : upDown[1]->isChecked() ? 1 : -1;
  dialogCount_ = count->text();
  if (grif.isVisible()) {
    return Fail("fretboard dialog", Quoted(text) + " left the dialog open");
  }
  return std::nullopt;
}

// The box must leave the program as it was. CheckNew runs before Observe so that the playback
// count in the snapshot already covers what was recorded before the box opened.
std::optional<Failure> Session::AboutBox(const AboutSteps& steps) {
  auto* item = qobject_cast<QAction*>(Named("N1"));
  if (!Reachable(item)) {
    return std::nullopt;
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  if (auto f = RunModal(
          &app_->Form3(), [item] { item->trigger(); }, [&] { return InsideAboutBox(steps); },
          "About box")) {
    return f;
  }
  return Unchanged(before, "the About box");
}

std::optional<Failure> Session::InsideAboutBox(const AboutSteps& steps) {
  TForm3& box = app_->Form3();
  if (!box.isVisible()) {
    return Fail("About box", "the box is not shown");
  }
  // opened_ is emptied for each link, so the size test covers this click alone. Following a link
  // must not close the box.
  const auto follow = [&](const char* label, const QUrl& url) -> std::optional<Failure> {
    opened_.clear();
    QTest::mouseClick(box.findChild<QLabel*>(QString::fromLatin1(label)), Qt::LeftButton);
    if (opened_.size() != 1 || opened_.front() != url) {
      return Fail("About box", std::string(label) + " did not hand " + ToStd(url.toString()) +
                                   " to the desktop once");
    }
    if (!box.isVisible()) {
      return Fail("About box", std::string(label) + " closed the box");
    }
    return std::nullopt;
  };
  if (steps.mailLink) {
    if (auto f = follow("Label4", AboutMailUrl())) {
      return f;
    }
  }
  if (steps.homeLink) {
    if (auto f = follow("Label6", AboutHomePageUrl())) {
      return f;
    }
  }
  // The box has a single button, so a Cancel close clicks it as well.
  switch (steps.close) {
    case DialogClose::OkButton:
    case DialogClose::CancelButton:
      QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
      break;
    case DialogClose::EscapeKey:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case DialogClose::EnterKey:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
  }
  if (box.isVisible()) {
    return Fail("About box", "the box stayed open");
  }
  return std::nullopt;
}

}  // namespace velmora::random_use
