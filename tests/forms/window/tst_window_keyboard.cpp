// The main window from the keyboard and the exact mouse: the tonic by its letter
// and '#', on either keyboard layout; the types by the top row's keys; the modes
// by M and N; the Tab order; the arrows within a group of buttons; the board's
// arrows, Delete and X; the fret numbers' barre; the strip's page buttons; Ctrl+click and the right
// click on a string; the menus' mnemonics and F1; and what a screen reader reads through Qt's
// accessibility.
#include <QAccessible>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "forms/BoardFocus.h"
#include "forms/ClickLabel.h"
#include "forms/FretNumbersFocus.h"
#include "forms/MyStrun.h"
#include "forms/SpeedButton.h"
#include "forms/VoicingStrip.h"

using velmora::testing::Frets;
using velmora::testing::QuietSettings;
using velmora::testing::Window;
using velmora::testing::X;

class WindowKeyboard : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir().mkpath(QStringLiteral(PICTURE_DIR)); }
  void lettersChooseTheTonic_data();
  void lettersChooseTheTonic();
  void topRowKeysPressTheTypesAndMAndNTheModes_data();
  void topRowKeysPressTheTypesAndMAndNTheModes();
  void tabGoesThroughTheControlsInReadingOrder();
  void arrowsMoveWithinAGroupAndSpaceOrEnterPress();
  void boardArrowsSelectAStringAndMoveItsFinger();
  void boardKeysMuteAndPlay();
  void fretNumbersSetAndLiftTheBarre();
  void theStripsPageButtonsAreReachedWithTab();
  void ctrlClickPutsTheFingerExactlyThere();
  void rightClickMutesAsTheMuteButtonDoes();
  void menusHaveMnemonicsAndF1OpensTheHelp();
  void screenReaderNamesEveryControl();
};

namespace {

// One key as the keyboard gives it: its code and its text. A letter of the
// Russian layout has its capital's code point as its code, as Qt reports it.
struct Key {
  int code;
  QString text;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Key Letter(QChar c) {
  return {c.toUpper().unicode(), QString(c)};
}

Key Sharp() {
  return {Qt::Key_NumberSign, QStringLiteral("#"), Qt::ShiftModifier};
}

// Shift+3 on the Russian layout.
Key RussianSharp() {
  return {0x2116, QStringLiteral("№"), Qt::ShiftModifier};
}

// Sends the keys to whatever has the focus, as the keyboard does.
void Type(const Window& w, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w.form.get();
    QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(k.code), k.text, k.modifiers);
  }
}

void TypeKey(const Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target =
      QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w.form.get();
  QTest::keyClick(target, key, modifiers);
}

QString AccessibleText(QObject* object, QAccessible::Text t) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face != nullptr ? face->text(t) : QString();
}

QString FocusName() {
  return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                : QString();
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Key>)
Q_DECLARE_METATYPE(velmora::SiLetter)

void WindowKeyboard::lettersChooseTheTonic_data() {
  QTest::addColumn<velmora::SiLetter>("si");
  QTest::addColumn<std::vector<Key>>("keys");
  QTest::addColumn<int>("tonic");
  using velmora::SiLetter;
  QTest::newRow("D") << SiLetter::H << std::vector<Key>{Letter(u'D')} << 3;
  QTest::newRow("lower-case g") << SiLetter::H << std::vector<Key>{Letter(u'g')} << 8;
  QTest::newRow("F then #") << SiLetter::H << std::vector<Key>{Letter(u'F'), Sharp()} << 7;
  QTest::newRow("A then #") << SiLetter::H << std::vector<Key>{Letter(u'a'), Sharp()} << 11;
  QTest::newRow("H for Си") << SiLetter::H << std::vector<Key>{Letter(u'H')} << 12;
  QTest::newRow("B is not Си while H is chosen")
      << SiLetter::H << std::vector<Key>{Letter(u'B')} << 1;
  QTest::newRow("B for Си") << SiLetter::B << std::vector<Key>{Letter(u'B')} << 12;
  QTest::newRow("# alone does nothing") << SiLetter::H << std::vector<Key>{Sharp()} << 1;
  QTest::newRow("# not right after the letter")
      << SiLetter::H << std::vector<Key>{Letter(u'G'), Letter(u'3'), Sharp()} << 8;
  QTest::newRow("Russian В is D") << SiLetter::H << std::vector<Key>{Letter(u'в')} << 3;
  QTest::newRow("Russian А then № is F#")
      << SiLetter::H << std::vector<Key>{Letter(u'А'), RussianSharp()} << 7;
  QTest::newRow("Russian С is C after Ре")
      << SiLetter::H << std::vector<Key>{Letter(u'D'), Letter(u'с')} << 1;
  QTest::newRow("Russian Р is H") << SiLetter::H << std::vector<Key>{Letter(u'р')} << 12;
  QTest::newRow("Russian И is B") << SiLetter::B << std::vector<Key>{Letter(u'и')} << 12;
}

void WindowKeyboard::lettersChooseTheTonic() {
  QFETCH(velmora::SiLetter, si);
  QFETCH(std::vector<Key>, keys);
  QFETCH(int, tonic);
  velmora::Settings settings = QuietSettings();
  settings.SiLetter = si;
  Window w(settings);
  // From anywhere: here with a type button holding the focus.
  w.Find(QStringLiteral("ButSext"))->setFocus(Qt::TabFocusReason);
  Type(w, keys);
  QCOMPARE(w.Engine().Selection().Tonic, tonic);
  const auto* tonics = w.form->findChild<velmora::SpeedButtonGroup*>(QStringLiteral("TonicGroup"));
  QCOMPARE(tonics->checkedId(), tonic);
  QCOMPARE(FocusName(), QStringLiteral("ButSext"));  // a letter leaves the focus where it is
}

void WindowKeyboard::topRowKeysPressTheTypesAndMAndNTheModes_data() {
  QTest::addColumn<std::vector<Key>>("keys");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("mode");
  QTest::newRow("1 triad") << std::vector<Key>{{Qt::Key_3, "3"}, {Qt::Key_1, "1"}} << 1 << 1;
  QTest::newRow("2 seventh") << std::vector<Key>{{Qt::Key_2, "2"}} << 2 << 1;
  QTest::newRow("4 sus") << std::vector<Key>{{Qt::Key_4, "4"}} << 5 << 1;
  QTest::newRow("5 six-nine") << std::vector<Key>{{Qt::Key_5, "5"}} << 9 << 1;
  QTest::newRow("6 major seventh") << std::vector<Key>{{Qt::Key_6, "6"}} << 7 << 1;
  QTest::newRow("9 thirteenth") << std::vector<Key>{{Qt::Key_9, "9"}} << 12 << 1;
  QTest::newRow("0 augmented") << std::vector<Key>{{Qt::Key_0, "0"}} << 13 << 1;
  QTest::newRow("- diminished") << std::vector<Key>{{Qt::Key_Minus, "-"}} << 14 << 1;
  QTest::newRow("= fifth") << std::vector<Key>{{Qt::Key_Equal, "="}} << 15 << 1;
  QTest::newRow("N minor") << std::vector<Key>{Letter(u'n')} << 1 << 2;
  QTest::newRow("Russian Т minor, Ь major")
      << std::vector<Key>{Letter(u'т'), Letter(u'ь')} << 1 << 1;
  QTest::newRow("Russian Т minor") << std::vector<Key>{Letter(u'Т')} << 1 << 2;
  QTest::newRow("2 then N: a minor seventh")
      << std::vector<Key>{{Qt::Key_2, "2"}, Letter(u'N')} << 2 << 2;
}

void WindowKeyboard::topRowKeysPressTheTypesAndMAndNTheModes() {
  QFETCH(std::vector<Key>, keys);
  QFETCH(int, type);
  QFETCH(int, mode);
  Window w;
  Type(w, keys);
  QCOMPARE(static_cast<int>(w.Engine().Selection().ChordType), type);
  QCOMPARE(static_cast<int>(w.Engine().Selection().ChordMode), mode);
  const auto* types = w.form->findChild<velmora::SpeedButtonGroup*>(QStringLiteral("TypeGroup"));
  QCOMPARE(types->checkedId(), type);
}

void WindowKeyboard::tabGoesThroughTheControlsInReadingOrder() {
  Window w;
  // A group of buttons is one stop, at its button that is down, as radio buttons are.
  Type(w, {Letter(u'E'), Letter(u'N'), {Qt::Key_4, "4"}});
  QStringList expected = {"ButMi", "ButMin", "ButSus", "Board", "FretNumbers"};
  // The strip as it reads: its ◀ (passed over on the first page), the diagrams that
  // show, its ▶ while there are more; then the sound controls.
  QVERIFY(!w.Find(QStringLiteral("VoicingsPrev"))->isEnabled());
  for (int k = 1; k <= 6; ++k) {
    if (w.Find(QStringLiteral("Voicing%1").arg(k))->isVisible()) {
      expected.append(QStringLiteral("Voicing%1").arg(k));
    }
  }
  QVERIFY(expected.size() > 5);
  if (w.Find(QStringLiteral("VoicingsNext"))->isEnabled()) {
    expected.append(QStringLiteral("VoicingsNext"));
  }
  expected.append({"CBSndOn", "SoundBtn"});
  // The chord check shows only where there is something to listen with.
  if (QWidget* check = w.Find(QStringLiteral("CheckChord"));
      check->isVisible() && check->isEnabled()) {
    expected.append(QStringLiteral("CheckChord"));
  }
  w.Find(QStringLiteral("ButMi"))->setFocus(Qt::TabFocusReason);
  QStringList seen = {FocusName()};
  for (qsizetype i = 1; i < expected.size(); ++i) {
    TypeKey(w, Qt::Key_Tab);
    seen.append(FocusName());
  }
  QCOMPARE(seen, expected);
  QStringList back = {FocusName()};
  for (qsizetype i = 1; i < expected.size(); ++i) {
    TypeKey(w, Qt::Key_Backtab, Qt::ShiftModifier);
    back.prepend(FocusName());
  }
  QCOMPARE(back, expected);
  QCOMPARE(w.Engine().Selection().Tonic, 5);  // moving the focus chooses nothing
  // From a button the arrows reached, Tab goes on to the next group.
  w.Find(QStringLiteral("ButSol"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Tab);
  QCOMPARE(FocusName(), QStringLiteral("ButMin"));
}

void WindowKeyboard::arrowsMoveWithinAGroupAndSpaceOrEnterPress() {
  Window w;
  w.Find(QStringLiteral("ButDo"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Right);
  QCOMPARE(FocusName(), QStringLiteral("ButDoD"));
  TypeKey(w, Qt::Key_Right);
  TypeKey(w, Qt::Key_Up);
  QCOMPARE(FocusName(), QStringLiteral("ButReD"));  // up from Ре to its sharp
  TypeKey(w, Qt::Key_Down);
  QCOMPARE(FocusName(), QStringLiteral("ButRe"));  // and down again to Ре
  TypeKey(w, Qt::Key_Left);
  TypeKey(w, Qt::Key_Left);
  QCOMPARE(FocusName(), QStringLiteral("ButDo"));  // no wrap at the group's edge
  TypeKey(w, Qt::Key_Left);
  QCOMPARE(FocusName(), QStringLiteral("ButDo"));
  QCOMPARE(w.Engine().Selection().Tonic, 1);  // the arrows press nothing
  TypeKey(w, Qt::Key_Right);
  TypeKey(w, Qt::Key_Space);
  QCOMPARE(w.Engine().Selection().Tonic, 2);

  // The types: down the panel's rows, and Enter presses.
  w.Find(QStringLiteral("ButSus"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Down);
  QCOMPARE(FocusName(), QStringLiteral("But7"));
  TypeKey(w, Qt::Key_Right);
  QCOMPARE(FocusName(), QStringLiteral("But9"));
  TypeKey(w, Qt::Key_Return);
  QTRY_COMPARE(static_cast<int>(w.Engine().Selection().ChordType), 10);

  // The dominant button is reached with the arrows once it shows.
  Type(w, {{Qt::Key_2, "2"}});
  w.Find(QStringLiteral("ButMaj"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Right);
  TypeKey(w, Qt::Key_Right);
  if (w.Find(QStringLiteral("ButMaMiExt"))->isVisible()) {
    QCOMPARE(FocusName(), QStringLiteral("ButMaMiExt"));
    TypeKey(w, Qt::Key_Space);
    QCOMPARE(static_cast<int>(w.Engine().Selection().ChordMode), 3);
  }
}

void WindowKeyboard::boardArrowsSelectAStringAndMoveItsFinger() {
  Window w;
  // Tab from the types' panel reaches the board.
  w.Find(QStringLiteral("ButSimpl"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Tab);
  QCOMPARE(FocusName(), QStringLiteral("Board"));
  const velmora::TFretboard& fb = w.Fretboard();
  QCOMPARE(fb.SelectedString(), 1);
  const auto lit = [&fb](int s) {
    const QPalette p = fb.Strun(s)->Change->palette();
    return p.color(QPalette::Window) == p.color(QPalette::Highlight);
  };
  QVERIFY(lit(1));
  // String 1 is drawn at the bottom: Up goes to string 2.
  TypeKey(w, Qt::Key_Up);
  QCOMPARE(fb.SelectedString(), 2);
  QVERIFY(lit(2));
  QVERIFY(!lit(1));
  // The first fret is on the right: Left moves the finger up the neck.
  TypeKey(w, Qt::Key_Left);
  QCOMPARE(Frets(w), (std::vector<int>{0, 2, 0, 2, 3, 0}));
  QCOMPARE(w.Text(QStringLiteral("nota2")), QStringLiteral("До#"));
  TypeKey(w, Qt::Key_Right);
  TypeKey(w, Qt::Key_Right);
  QCOMPARE(Frets(w), (std::vector<int>{0, 0, 0, 2, 3, 0}));
  QCOMPARE(w.Text(QStringLiteral("FieldSounding")).contains(QStringLiteral("Cmaj7")), true);
  TypeKey(w, Qt::Key_Right);
  QCOMPARE(w.Board().StringFret[2], 0);  // the open string is the end
  for (int i = 0; i < 8; ++i) {
    TypeKey(w, Qt::Key_Left);
  }
  QCOMPARE(w.Board().StringFret[2], 5);  // the last fret shown is the other end
  // Up to string 6 and no further.
  for (int i = 0; i < 6; ++i) {
    TypeKey(w, Qt::Key_Up);
  }
  QCOMPARE(fb.SelectedString(), 6);
  // What a person sees: the board framed, string 6's number lit, string 2 on its fifth fret.
  QVERIFY(w.form->grab().toImage().save(QStringLiteral(PICTURE_DIR "/keyboard-board.png")));
  // Leaving the board takes the highlight away.
  TypeKey(w, Qt::Key_Tab);
  QVERIFY(!lit(6));
}

void WindowKeyboard::boardKeysMuteAndPlay() {
  Window w(velmora::Settings{});  // automatic sound
  QVERIFY(w.record->WaitForNoteOns(6, std::chrono::seconds(5)));
  w.Find(QStringLiteral("Board"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Up);
  TypeKey(w, Qt::Key_Delete);
  QCOMPARE(Frets(w), (std::vector<int>{0, X, 0, 2, 3, 0}));
  QVERIFY(w.Find<QToolButton>(QStringLiteral("off2"))->isChecked());
  // X again unmutes, and so does the Russian layout's Ч; each change plays the chord.
  w.record->Clear();
  Type(w, {Letter(u'x')});
  QCOMPARE(w.Board().IsMuted(2), false);
  QVERIFY(w.record->WaitForNoteOns(6, std::chrono::seconds(5)));
  Type(w, {Letter(u'ч')});
  QCOMPARE(w.Board().IsMuted(2), true);
  w.record->Clear();
  TypeKey(w, Qt::Key_Left);
  QCOMPARE(w.Board().StringFret[2], 0);  // a muted string starts from the open string
  QVERIFY(w.record->WaitForNoteOns(6, std::chrono::seconds(5)));
  // Enter moves the string to its next chord tone, as a click does.
  TypeKey(w, Qt::Key_Return);
  QCOMPARE(w.Board().StringFret[2], 1);
  // The letters still choose the tonic while the board has the focus.
  Type(w, {Letter(u'E')});
  QCOMPARE(w.Engine().Selection().Tonic, 5);
}

void WindowKeyboard::fretNumbersSetAndLiftTheBarre() {
  Window w;  // До мажор: x 3 2 0 1 0
  const std::vector<int> found = Frets(w);
  QCOMPARE(found, (std::vector<int>{0, 1, 0, 2, 3, 0}));
  w.Find(QStringLiteral("Board"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Tab);
  QCOMPARE(FocusName(), QStringLiteral("FretNumbers"));
  auto* numbers = w.form->findChild<velmora::FretNumbersFocus*>();
  QCOMPARE(numbers->Current(), 1);
  // The first fret is on the right: Right at fret 1 goes nowhere, Left goes up the neck.
  TypeKey(w, Qt::Key_Right);
  QCOMPARE(numbers->Current(), 1);
  TypeKey(w, Qt::Key_Left);
  TypeKey(w, Qt::Key_Left);
  QCOMPARE(numbers->Current(), 3);
  QCOMPARE(w.Board().BarreFret, 0);  // the arrows press nothing
  QVERIFY(AccessibleText(numbers, QAccessible::Description).contains(QStringLiteral("Лад 3")));

  // Space presses the number, as a click on it does: the barre, and the chord found with it.
  TypeKey(w, Qt::Key_Space);
  QCOMPARE(w.Board().BarreFret, 3);
  QVERIFY(w.Fretboard().Barre()->isVisible());
  const std::vector<int> withBarre = Frets(w);
  QVERIFY(withBarre != found);
  QVERIFY(AccessibleText(numbers, QAccessible::Description).contains(QStringLiteral("Снять")));
  // What a person sees: the barre on fret 3 and its number framed.
  QVERIFY(w.form->grab().toImage().save(QStringLiteral(PICTURE_DIR "/keyboard-barre.png")));
  // Enter on the same number lifts it and keeps the fingering found with it.
  TypeKey(w, Qt::Key_Return);
  QCOMPARE(w.Board().BarreFret, 0);
  QCOMPARE(Frets(w), withBarre);
  // Delete without a barre changes nothing.
  TypeKey(w, Qt::Key_Delete);
  QCOMPARE(Frets(w), withBarre);
  // With a barre, Delete lifts it and works the chord out again, as its double click does.
  TypeKey(w, Qt::Key_Space);
  QCOMPARE(w.Board().BarreFret, 3);
  TypeKey(w, Qt::Key_Delete);
  QCOMPARE(w.Board().BarreFret, 0);
  QCOMPARE(Frets(w), found);
  // The letters still choose the tonic from here.
  Type(w, {Letter(u'G')});
  QCOMPARE(w.Engine().Selection().Tonic, 8);
}

void WindowKeyboard::theStripsPageButtonsAreReachedWithTab() {
  Window w;
  auto* strip = w.form->findChild<velmora::VoicingStrip*>();
  QVERIFY(strip->PageCount() > 1);
  const std::vector<int> found = Frets(w);
  w.Find(QStringLiteral("Voicing6"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Tab);
  QCOMPARE(FocusName(), QStringLiteral("VoicingsNext"));
  TypeKey(w, Qt::Key_Space);
  QCOMPARE(strip->Page(), 1);
  QCOMPARE(Frets(w), found);  // paging lays nothing on the board
  // From the numbers, Tab now stops at ◀, which leads back to the first page.
  w.Find(QStringLiteral("FretNumbers"))->setFocus(Qt::TabFocusReason);
  TypeKey(w, Qt::Key_Tab);
  QCOMPARE(FocusName(), QStringLiteral("VoicingsPrev"));
  TypeKey(w, Qt::Key_Return);
  QTRY_COMPARE(strip->Page(), 0);
}

void WindowKeyboard::ctrlClickPutsTheFingerExactlyThere() {
  Window w;
  const velmora::TFretboard& fb = w.Fretboard();
  const auto clickAt = [&](int string, int boardX, Qt::KeyboardModifiers modifiers) {
    QWidget* line = fb.Strun(string)->Struna;
    QTest::mouseClick(line, Qt::LeftButton, modifiers, QPoint(boardX - line->x(), 1));
  };
  const auto middleOf = [&fb](int fret) { return fb.Geometry().MarkerLeft(fret) + 5; };
  clickAt(1, middleOf(4), Qt::ControlModifier);
  QCOMPARE(Frets(w), (std::vector<int>{4, 1, 0, 2, 3, 0}));
  QCOMPARE(w.Text(QStringLiteral("nota1")), QStringLiteral("Соль#"));
  QVERIFY(fb.Strun(1)->Perst->isVisible());
  QCOMPARE(fb.Strun(1)->Perst->x(), fb.Geometry().MarkerLeft(4));
  // On the nut's side of the nut: the open string.
  clickAt(2, fb.Geometry().NutX + 8, Qt::ControlModifier);
  QCOMPARE(w.Board().StringFret[2], 0);
  // Between the strings the nearest string takes a Ctrl+click too.
  const int between = fb.Strun(3)->Struna->y() + 6;
  QTest::mouseClick(w.form->findChild<QWidget*>(QStringLiteral("Form1Client")), Qt::LeftButton,
                    Qt::ControlModifier, QPoint(middleOf(5), between));
  QCOMPARE(w.Board().StringFret[3], 5);
  // A muted string sounds again where it is Ctrl+clicked.
  w.Click(QStringLiteral("off4"));
  QVERIFY(w.Board().IsMuted(4));
  clickAt(4, middleOf(1), Qt::ControlModifier);
  QCOMPARE(w.Board().StringFret[4], 1);
  QVERIFY(!w.Find<QToolButton>(QStringLiteral("off4"))->isChecked());
  // A plain click still moves the string to its next chord tone.
  clickAt(1, middleOf(2), Qt::NoModifier);
  QCOMPARE(w.Board().StringFret[1], 0);  // from fret 4 the next tone wraps round to Ми

  // With the first fret on the left the frets run the other way.
  w.form->SetFretboardSettings(false, true, 5);
  w.form->LayoutFretboard();
  clickAt(1, middleOf(2), Qt::ControlModifier);
  QCOMPARE(w.Board().StringFret[1], 2);
}

void WindowKeyboard::rightClickMutesAsTheMuteButtonDoes() {
  Window w;
  const velmora::TFretboard& fb = w.Fretboard();
  QTest::mouseClick(fb.Strun(2)->Struna, Qt::RightButton, {}, QPoint(100, 1));
  QCOMPARE(Frets(w), (std::vector<int>{0, X, 0, 2, 3, 0}));
  QVERIFY(w.Find<QToolButton>(QStringLiteral("off2"))->isChecked());
  QTest::mouseClick(fb.Strun(2)->Change, Qt::RightButton);
  QCOMPARE(w.Board().StringFret[2], 1);  // unmuted as its button does: the next chord tone
  for (int s = 1; s <= 5; ++s) {
    QTest::mouseClick(fb.Strun(s)->Struna, Qt::RightButton, {}, QPoint(100, 1));
  }
  QCOMPARE(Frets(w), (std::vector<int>{X, X, X, X, X, 0}));
  QTest::mouseClick(fb.Strun(6)->Struna, Qt::RightButton, {}, QPoint(100, 1));
  QCOMPARE(w.Board().IsMuted(6), false);  // the last sounding string stays
  QVERIFY(!w.Find<QToolButton>(QStringLiteral("off6"))->isEnabled());
}

void WindowKeyboard::menusHaveMnemonicsAndF1OpensTheHelp() {
  Window w;
  QList<QKeySequence> menuLetters;
  for (QAction* top : w.form->menuBar()->actions()) {
    const QKeySequence letter = QKeySequence::mnemonic(top->text());
    QVERIFY2(!letter.isEmpty(), qPrintable(top->text()));
    QVERIFY2(!menuLetters.contains(letter), qPrintable(top->text()));
    menuLetters.append(letter);
  }
  auto* n12 = w.Item(QStringLiteral("N12"));
  QCOMPARE(n12->shortcut(), QKeySequence(Qt::Key_F1));
  QSignalSpy help(w.form.get(), &velmora::TForm1::N12Clicked);
  QTest::keyClick(w.form.get(), Qt::Key_F1);
  QCOMPARE(help.count(), 1);
  for (const char* name : {"N5", "N7", "N9Six", "N10Seven", "N11AutoSnd", "N12UserSnd",
                           "N14Together", "N15Pereb", "NNeylon", "NSteel", "N12", "N1", "N3"}) {
    QVERIFY2(!QKeySequence::mnemonic(w.Item(QLatin1String(name))->text()).isEmpty(), name);
  }
  // Every item of every menu has a letter of its own in that menu (a shared letter only
  // cycles between its items), but for "Обозначать Си буквой \"B\"", whose caption
  // changes with the letter, and the disabled note under the scales.
  const QStringList bare = {QStringLiteral("B1"), QStringLiteral("NScaleNote")};
  for (const QMenu* menu : w.form->menuBar()->findChildren<QMenu*>()) {
    QList<QKeySequence> letters;
    for (const QAction* item : menu->actions()) {
      if (item->isSeparator() || bare.contains(item->objectName())) {
        continue;
      }
      const QKeySequence letter = QKeySequence::mnemonic(item->text());
      QVERIFY2(!letter.isEmpty(), qPrintable(item->text()));
      QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
      letters.append(letter);
    }
  }
}

void WindowKeyboard::screenReaderNamesEveryControl() {
  Window w;
  const auto name = [&w](const char* control) {
    return AccessibleText(w.Find(QLatin1String(control)), QAccessible::Name);
  };
  QCOMPARE(name("ButDo"), QStringLiteral("До"));
  QCOMPARE(name("ButFaD"), QStringLiteral("Фа диез"));
  QVERIFY(AccessibleText(w.Find(QStringLiteral("ButFaD")), QAccessible::Description)
              .contains(QStringLiteral("F и #")));
  QCOMPARE(name("v2"), QStringLiteral("Струна 2: лад 1, До"));
  QCOMPARE(name("v1"), QStringLiteral("Струна 1: лад 0, Ми"));
  QCOMPARE(name("z2"), QStringLiteral("Струна 2: лад 1, До"));
  QCOMPARE(name("off2"), QStringLiteral("Заглушить струну 2"));
  QVERIFY(!AccessibleText(w.Find(QStringLiteral("off2")), QAccessible::Description).isEmpty());
  QCOMPARE(name("Lab3"), QStringLiteral("Лад 3"));
  QCOMPARE(AccessibleText(w.Find(QStringLiteral("Lab3")), QAccessible::Description),
           QStringLiteral("Установить барре на этом ладу"));
  QCOMPARE(name("Panel1"), QStringLiteral("Аккорд C"));
  QCOMPARE(name("CBSndOn"), QStringLiteral("Звук"));
  QCOMPARE(name("SoundBtn"), QStringLiteral("Проиграть аккорд"));
  QCOMPARE(name("Board"), QStringLiteral("Гриф"));
  QVERIFY(AccessibleText(w.Find(QStringLiteral("ButSus")), QAccessible::Description)
              .contains(QStringLiteral("клавиша 4")));

  Type(w, {Letter(u'A'), Letter(u'N'), {Qt::Key_2, "2"}});
  QCOMPARE(name("Panel1"), QStringLiteral("Аккорд Am7"));
  w.Click(QStringLiteral("off2"));
  QCOMPARE(name("v2"), QStringLiteral("Струна 2: заглушена"));
  w.Click(QStringLiteral("Lab3"));
  QCOMPARE(AccessibleText(w.Find(QStringLiteral("Lab3")), QAccessible::Description),
           QStringLiteral("Снять барре"));

  // Every control a person can use or read has a name.
  for (QWidget* widget : w.form->findChildren<QWidget*>()) {
    const bool usable = widget->focusPolicy() != Qt::NoFocus ||
                        qobject_cast<QAbstractButton*>(widget) != nullptr ||
                        qobject_cast<QLabel*>(widget) != nullptr;
    if (!widget->isVisible() || !usable || widget->objectName().startsWith(QLatin1String("qt_"))) {
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(widget);
        label != nullptr && label->text().trimmed().isEmpty()) {
      continue;  // a note name of a muted string says nothing
    }
    QVERIFY2(!AccessibleText(widget, QAccessible::Name).trimmed().isEmpty(),
             qPrintable(widget->objectName()));
  }
}

QTEST_MAIN(WindowKeyboard)
#include "tst_window_keyboard.moc"
