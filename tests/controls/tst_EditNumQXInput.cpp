// What typing and keys do in the numeric edit: the character filter, the text that never
// stays empty, the arrow keys, and the keys the edit leaves to its window.
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "EditNumQXHost.h"

using velmora::TFilter;
using velmora::test::EditNumQXHost;

// The tests send key or mouse events to the inner line edit and then read its text, the host's
// event log or a dialog's result. A slot ending in _data fills a table, and Qt Test runs the slot
// of the same name once per row; QFETCH finds the columns by name, so names and types have to
// match on both sides. EditNumQXHost::Prepare clears the log as its last step, so setting the
// starting text leaves no entries to count.
class TestEditNumQXInput : public QObject {
  Q_OBJECT

 private slots:
  void typing_data();
  void typing();
  void emptiedTextBecomesZero_data();
  void emptiedTextBecomesZero();
  void keyPressReported_data();
  void keyPressReported();
  void arrowKeys_data();
  void arrowKeys();
  void keyDownComesAfterTheStep();
  void keyDownHandlerCanTakeTheKey();
  void droppedKeysReachTheWindow_data();
  void droppedKeysReachTheWindow();
  void clickOnEditBox_data();
  void clickOnEditBox();
  void eventsComeFromTheEdit();
  void typedCharacterEvents_data();
  void typedCharacterEvents();
  void pastedTextIsNoNumber();
};

// A row gives the starting text, the caret (-1 is the end), the number of characters selected from
// there, the keys, and the text expected afterwards. Where a single key is dropped, the expected
// text equals the starting one.
void TestEditNumQXInput::typing_data() {
  QTest::addColumn<TFilter>("filter");
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("selected");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("text");

  // Splits a string into one click per character, so the filter judges each key against the text
  // the previous one left.
  auto keys = [](const QString& typed) {
    QTestEventList list;
    list.addKeyClicks(typed);
    return list;
  };
  QTestEventList backspace;
  backspace.addKeyClick(Qt::Key_Backspace);

  const auto natural = TFilter::fltNatural;
  const auto integer = TFilter::fltInteger;
  const auto positive = TFilter::fltPositivReal;
  const auto real = TFilter::fltReal;

  QTest::newRow("natural: digits go in") << natural << "12" << -1 << 0 << keys("34") << "1234";
  QTest::newRow("natural: plus at the very start")
      << natural << "12" << 0 << 0 << keys("+") << "+12";
  QTest::newRow("natural: plus after the start dropped")
      << natural << "12" << 1 << 0 << keys("+") << "12";
  QTest::newRow("natural: plus at the end dropped")
      << natural << "12" << -1 << 0 << keys("+") << "12";
  // The first plus goes in at position 0 and gives "+12" with the caret at 1; the second is then
  // no longer at the start and is dropped.
  QTest::newRow("natural: second plus dropped") << natural << "12" << 0 << 0 << keys("++") << "+12";
  QTest::newRow("natural: minus never") << natural << "12" << 0 << 0 << keys("-") << "12";
  QTest::newRow("natural: comma never") << natural << "12" << -1 << 0 << keys(",") << "12";
  QTest::newRow("natural: point never") << natural << "12" << -1 << 0 << keys(".") << "12";
  QTest::newRow("natural: letters and space dropped")
      << natural << "12" << -1 << 0 << keys("a E") << "12";
  QTest::newRow("natural: backspace goes in") << natural << "12" << -1 << 0 << backspace << "1";
  // What counts is where the selection begins: it starts at 0, so the plus is taken and replaces
  // both digits.
  QTest::newRow("natural: plus over a selection from the start")
      << natural << "12" << 0 << 2 << keys("+") << "+";
  // The selection starts at 1, so the plus is refused, and a refused key must not delete the
  // selected "23" either.
  QTest::newRow("natural: plus over a selection not at the start dropped")
      << natural << "123" << 1 << 2 << keys("+") << "123";
  QTest::newRow("integer: minus at the start") << integer << "12" << 0 << 0 << keys("-") << "-12";
  QTest::newRow("integer: minus inside dropped") << integer << "12" << 1 << 0 << keys("-") << "12";
  QTest::newRow("integer: comma never") << integer << "12" << -1 << 0 << keys(",") << "12";
  QTest::newRow("positive real: point becomes comma")
      << positive << "12" << -1 << 0 << keys(".") << "12,";
  // The first point is already a comma in the text when the second arrives, so the search for an
  // existing comma finds it.
  QTest::newRow("positive real: second point dropped")
      << positive << "12" << -1 << 0 << keys("..") << "12,";
  QTest::newRow("positive real: comma after point dropped")
      << positive << "12" << -1 << 0 << keys(".,") << "12,";
  QTest::newRow("positive real: comma then digits")
      << positive << "12" << -1 << 0 << keys(",5") << "12,5";
  // Caret 2 in "125" lies between 2 and 5, so the point lands there as a comma and gives "12,5".
  QTest::newRow("positive real: point anywhere when no comma yet")
      << positive << "125" << 2 << 0 << keys(".") << "12,5";
  QTest::newRow("positive real: minus never") << positive << "12" << 0 << 0 << keys("-") << "12";
  QTest::newRow("real: minus and point") << real << "12" << 0 << 0 << keys("-") << "-12";
  QTest::newRow("real: point inside becomes comma")
      << real << "-125" << 3 << 0 << keys(".") << "-12,5";
  QTest::newRow("real: comma dropped when one is there")
      << real << "1,5" << -1 << 0 << keys(",") << "1,5";
  QTest::newRow("real: comma over the selected comma still dropped")
      << real << "1,5" << 1 << 1 << keys(",") << "1,5";
}

void TestEditNumQXInput::typing() {
  QFETCH(TFilter, filter);
  QFETCH(QString, start);
  QFETCH(int, caret);
  QFETCH(int, selected);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, text);

  EditNumQXHost host;
  // The filter has to be in place before the keys are replayed, because it judges them as they are
  // typed; the starting text is put in by setText, not by keys.
  host.Edit().SetFilter(filter);
  host.Prepare(start, caret, selected);
  keys.simulate(host.Box());
  QCOMPARE(host.Box()->text(), text);
}

// Covers both ways to empty the box: deleting a selection of the whole text, and deleting a lone
// digit from its right side with Backspace or from its left side with Delete.
void TestEditNumQXInput::emptiedTextBecomesZero_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("selected");
  QTest::addColumn<Qt::Key>("key");

  QTest::newRow("backspace over the whole text") << "123" << 0 << 3 << Qt::Key_Backspace;
  QTest::newRow("delete over the whole text") << "123" << 0 << 3 << Qt::Key_Delete;
  QTest::newRow("backspace of the only digit") << "5" << -1 << 0 << Qt::Key_Backspace;
  QTest::newRow("delete of the only digit") << "5" << 0 << 0 << Qt::Key_Delete;
}

// The two log entries read the same because the host takes the text from the box when the event
// arrives. The zero is put in while the deletion is still being reported, so by the time the outer
// event reaches the host, the box already holds "0".
void TestEditNumQXInput::emptiedTextBecomesZero() {
  QFETCH(QString, start);
  QFETCH(int, caret);
  QFETCH(int, selected);
  QFETCH(Qt::Key, key);

  EditNumQXHost host;
  host.Prepare(start, caret, selected);
  QTest::keyClick(host.Box(), key);
  QCOMPARE(host.Box()->text(), QStringLiteral("0"));
  // First the change to "0" made by the edit, then the one for the deletion itself.
  QCOMPARE(host.Log({"change"}), QStringList({"change:0", "change:0"}));
}

// Counts how often OnKeyPress fires, which is apart from whether the text changes: letters and
// Enter are reported though dropped, while Delete edits the text and is not reported.
void TestEditNumQXInput::keyPressReported_data() {
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<int>("reports");

  // Builds clicks from key codes, for keys such as Home or Delete that cannot be written as a
  // typed string.
  auto clicks = [](std::initializer_list<Qt::Key> list) {
    QTestEventList events;
    for (Qt::Key key : list) {
      events.addKeyClick(key);
    }
    return events;
  };
  QTestEventList letters;
  letters.addKeyClicks(QStringLiteral("ab"));
  QTestEventList digits;
  digits.addKeyClicks(QStringLiteral("12"));

  QTest::newRow("dropped letters still reported") << letters << 2;
  QTest::newRow("digits reported") << digits << 2;
  QTest::newRow("backspace is a character") << clicks({Qt::Key_Backspace}) << 1;
  QTest::newRow("enter is a character, dropped") << clicks({Qt::Key_Return}) << 1;
  QTest::newRow("delete is no character") << clicks({Qt::Key_Delete}) << 0;
  QTest::newRow("home and end are no characters") << clicks({Qt::Key_Home, Qt::Key_End}) << 0;
  QTest::newRow("an arrow is no character") << clicks({Qt::Key_Left}) << 0;
}

void TestEditNumQXInput::keyPressReported() {
  QFETCH(QTestEventList, keys);
  QFETCH(int, reports);

  EditNumQXHost host;
  host.Prepare(QStringLiteral("5"));
  keys.simulate(host.Box());
  // Log keeps entries by the start of their name, so "keydown" and "change" entries from the same
  // keys do not add to the count.
  QCOMPARE(host.Log({"keypress"}).size(), reports);
}

// The box starts at "5" with the default step of 1, so a step gives "6" or "4". An empty list
// means no OnStep at all, which is how the Shift rows differ from the Ctrl row.
void TestEditNumQXInput::arrowKeys_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("steps");

  QTest::newRow("up steps up") << Qt::Key_Up << Qt::KeyboardModifiers() << "6"
                               << QStringList{"step:next"};
  QTest::newRow("down steps down")
      << Qt::Key_Down << Qt::KeyboardModifiers() << "4" << QStringList{"step:prev"};
  QTest::newRow("shift+up makes no step")
      << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ShiftModifier) << "5" << QStringList{};
  QTest::newRow("shift+down makes no step")
      << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier) << "5" << QStringList{};
  QTest::newRow("ctrl+up still steps") << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ControlModifier)
                                       << "6" << QStringList{"step:next"};
  QTest::newRow("left moves the caret only")
      << Qt::Key_Left << Qt::KeyboardModifiers() << "5" << QStringList{};
}

void TestEditNumQXInput::arrowKeys() {
  QFETCH(Qt::Key, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, text);
  QFETCH(QStringList, steps);

  EditNumQXHost host;
  host.Prepare(QStringLiteral("5"));
  QTest::keyClick(host.Box(), key, modifiers);
  QCOMPARE(host.Box()->text(), text);
  QCOMPARE(host.Log({"step"}), steps);
}

// Fixes the whole order of events for one arrow key: a click is reported although no mouse is
// used, then the changed text, then the step, and the key down last. By then the edit has used the
// key up and passes 0 in its place, which the host logs as "keydown:0".
void TestEditNumQXInput::keyDownComesAfterTheStep() {
  EditNumQXHost host;
  host.Prepare(QStringLiteral("5"));
  QTest::keyClick(host.Box(), Qt::Key_Up);
  QCOMPARE(host.Log(), QStringList({"click", "change:6", "step:next", "keydown:0"}));
}

// OnKeyDown hands the key over by reference, and the edit looks at it again after the handlers
// return. Setting it to 0 therefore drops the key: Backspace would turn "12" into "1", but the
// text stays. This works only while the handler runs directly inside the signal, not queued for
// later.
void TestEditNumQXInput::keyDownHandlerCanTakeTheKey() {
  EditNumQXHost host;
  QObject::connect(&host.Edit(), &velmora::TEditNumQX::OnKeyDown, &host.Window(),
                   [](velmora::TEditNumQX*, int& key, Qt::KeyboardModifiers) {
                     if (key == Qt::Key_Backspace) {
                       key = 0;
                     }
                   });
  host.Prepare(QStringLiteral("12"));
  QTest::keyClick(host.Box(), Qt::Key_Backspace);
  QCOMPARE(host.Box()->text(), QStringLiteral("12"));
}

// QDialog::Rejected is 0, which is also what a new dialog reports, so the Escape row needs another
// starting result to prove anything.
void TestEditNumQXInput::droppedKeysReachTheWindow_data() {
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<int>("result");

  QTest::newRow("enter presses the default button") << Qt::Key_Return << int(QDialog::Accepted);
  QTest::newRow("escape cancels the dialog") << Qt::Key_Escape << int(QDialog::Rejected);
}

// Uses a real QDialog instead of the host, because it is the dialog that turns Enter into a click
// on its default button and Escape into a rejection. Both happen only if the edit lets the key
// travel on to its parent. The dialog owns the edit and the button and deletes them when it goes
// out of scope.
void TestEditNumQXInput::droppedKeysReachTheWindow() {
  QFETCH(Qt::Key, key);
  QFETCH(int, result);

  QDialog dialog;
  auto* edit = new velmora::TEditNumQX(&dialog);
  auto* ok = new QPushButton(QStringLiteral("Готово"), &dialog);
  // Puts the button below the edit, which sits at the top left corner and is 25 high by default.
  ok->move(0, 40);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // Neither outcome by default, so that only the key can set it.
  dialog.setResult(-1);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(edit->EditBox(), key);
  QCOMPARE(dialog.result(), result);
  // The untouched starting "0" shows that the key went to the dialog without leaving a character
  // in the box.
  QCOMPARE(edit->EditBox()->text(), QStringLiteral("0"));
}

void TestEditNumQXInput::clickOnEditBox_data() {
  QTest::addColumn<bool>("releasedInside");
  QTest::addColumn<int>("clicks");

  QTest::newRow("pressed and released on the box") << true << 1;
  QTest::newRow("released away from the box is no click") << false << 0;
}

// A click takes both a press and a release on the box. Both events are sent to the box itself, so
// the release point, 50 pixels beyond its right and bottom edges, is what tells the edit that the
// mouse has left.
void TestEditNumQXInput::clickOnEditBox() {
  QFETCH(bool, releasedInside);
  QFETCH(int, clicks);

  EditNumQXHost host;
  QVERIFY(host.Show());
  // Drops whatever showing and activating the window may have logged.
  host.ClearLog();
  QLineEdit* box = host.Box();
  const QPoint inside(5, box->height() / 2);
  QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier,
                      releasedInside ? inside : QPoint(box->width() + 50, box->height() + 50));
  QCOMPARE(host.Log({"click"}).size(), clicks);
}

// Goes through typing, a dropped letter, an arrow key and a mouse click on an arrow, so that
// several kinds of event are raised. The host's flag stays false once a wrong sender has been
// seen, so one check at the end covers them.
void TestEditNumQXInput::eventsComeFromTheEdit() {
  EditNumQXHost host;
  QVERIFY(host.Show());
  host.Prepare(QStringLiteral("5"));
  QTest::keyClicks(host.Box(), QStringLiteral("1a"));
  QTest::keyClick(host.Box(), Qt::Key_Up);
  QTest::mouseClick(host.Arrow("StepDown"), Qt::LeftButton);
  // The flag starts out true, so without this check the test would pass even if no event came.
  QVERIFY(!host.Log().isEmpty());
  QVERIFY(host.SenderAlwaysTheEdit());
}

// Rows start from "12" with the caret at the end. The change entry carries the text after the edit
// has worked on it, which is why the point shows up as "change:12,".
void TestEditNumQXInput::typedCharacterEvents_data() {
  QTest::addColumn<TFilter>("filter");
  QTest::addColumn<char>("typed");
  QTest::addColumn<QStringList>("log");

  QTest::newRow("a digit: key, character, then the change")
      << TFilter::fltNatural << '3' << QStringList{"keydown", "keypress", "change:123"};
  QTest::newRow("a dropped letter: key and character, no change")
      << TFilter::fltNatural << 'x' << QStringList{"keydown", "keypress"};
  QTest::newRow("a point turned comma: key, character, change")
      << TFilter::fltReal << '.' << QStringList{"keydown", "keypress", "change:12,"};
}

void TestEditNumQXInput::typedCharacterEvents() {
  QFETCH(TFilter, filter);
  QFETCH(char, typed);
  QFETCH(QStringList, log);

  EditNumQXHost host;
  host.Edit().SetFilter(filter);
  host.Prepare(QStringLiteral("12"));
  QTest::keyClick(host.Box(), typed);
  // Compares the whole log, so a stray click, step or second change would fail the row too.
  QCOMPARE(host.Log(), log);
}

// Text that is no number can still get in by pasting, since the character filter works on typed
// characters. The edit must then keep the text, return no value, explain why, and not step from it
// or force it into the range of 3 to 10.
void TestEditNumQXInput::pastedTextIsNoNumber() {
  EditNumQXHost host;
  QVERIFY(host.Show());
  host.Edit().SetMaxValue(10);
  host.Edit().SetMinValue(3);
  // An emptied box falls back to "0"; selecting it lets the paste replace the zero instead of
  // joining it.
  host.Prepare(QString());
  host.Box()->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("три"));

  // Ctrl+V is a control character and is dropped like any other; Shift+Insert is a key
  // the edit box handles itself.
  QTest::keyClick(host.Box(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(host.Box()->text(), QStringLiteral("0"));
  QTest::keyClick(host.Box(), Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(host.Box()->text(), QStringLiteral("три"));

  QCOMPARE(host.Edit().Value(), std::nullopt);
  QCOMPARE(host.Edit().ValueError(), QStringLiteral("\"три\" — не число"));
  host.ClearLog();
  QTest::keyClick(host.Box(), Qt::Key_Up);
  QCOMPARE(host.Box()->text(), QStringLiteral("три"));
  // The arrow key still reports its click and step, but no change entry appears between them
  // because there was no number to step from.
  QCOMPARE(host.Log(), QStringList({"click", "step:next", "keydown:0"}));
}

// Makes a main() that creates the application and runs the private slots. The class with Q_OBJECT
// is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestEditNumQXInput)
#include "tst_EditNumQXInput.moc"
