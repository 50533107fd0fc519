// The chord selection buttons, the chord symbol and the letter for Си, clicked
// by name on the real window.
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"

using velmora::testing::Window;

// Clicks the chord selection buttons and the menu item for Си by object name, then reads back what
// the window shows and what the engine computed: captions, checked and hidden buttons, panel tags,
// the two halves of the chord symbol, notes and frets. Tests build a fresh window for each run, so
// no choice made in one reaches another. Within a run the order of clicks counts, because tonic,
// mode and type are kept separately and each click changes one of them on top of what earlier
// clicks left. Two of the tests take their cases from tables.
class WindowSelection : public QObject {
  Q_OBJECT

 private slots:
  void startState();
  // Qt Test pairs this slot with the test of the same name by the _data suffix and runs that test
  // once per row; renaming one without the other breaks the pairing.
  void typeButtonsSetTheModeButtons_data();
  void typeButtonsSetTheModeButtons();
  void chordSymbol_data();
  void chordSymbol();
  void susThenMinorThenTriadStaysMinor();
  void dominantModeOutlivesAChangeOfType();
  void disabledModeButtonsIgnoreClicks();
  void clickOnTheButtonDownRecomputes();
  void firstMajorClickRenamesTheSeventhChord();
  void siLetter();
  void siLetterStoredAsBShowsFromTheStart();
  void panelTagsFollowTheClicks();
  void mouseOverThePanelsBlackensTheDominantCaption();
};

namespace {

// Skips empty parts, so a doubled blank does not turn into a click on an empty name. The text is
// read as Latin-1, which suits the ASCII object names.
QStringList Split(const char* clicks) {
  return QString::fromLatin1(clicks).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Clicks strictly in the order given: in "But9 ButMaMiExt" the first click brings up the button
// the second one needs.
void ClickAll(const Window& w, const QStringList& names) {
  for (const QString& name : names) {
    w.Click(name);
  }
}

QToolButton* Button(const Window& w, const char* name) {
  return w.Find<QToolButton>(QString::fromLatin1(name));
}

// Copies the engine's notes into a vector so that QCOMPARE can hold them against a literal list.
// The tests that call this keep До as tonic, where 1 is До and each step a semitone: 1, 4, 8 is
// До, Ре#, Соль, the minor triad.
std::vector<int> Notes(const Window& w) {
  const auto& notes = w.Engine().CurrentChord().ChordNotes;
  return {notes.begin(), notes.end()};
}

}  // namespace

void WindowSelection::startState() {
  Window w;
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("C"));
  // One blank, not an empty string: the comparison is exact, and blanks are part of the suffix.
  QCOMPARE(w.Text(QStringLiteral("FieldType")), QStringLiteral(" "));
  QCOMPARE(Button(w, "ButMaj")->text(), QStringLiteral("Мажор"));
  QCOMPARE(Button(w, "ButMin")->text(), QStringLiteral("Минор"));
  QVERIFY(Button(w, "ButMaj")->isEnabled());
  QVERIFY(Button(w, "ButMin")->isEnabled());
  QVERIFY(Button(w, "ButMaMiExt")->isHidden());
  QCOMPARE(Button(w, "ButSept")->text(), QStringLiteral("Доминант-септ-аккорд (7)"));
  // The item names the letter a click would switch to, not the one in use, so at the start Си is
  // written "H".
  QCOMPARE(w.Item(QStringLiteral("B1"))->text(), QStringLiteral("Обозначать Си буквой \"B\""));
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isHidden());
}

void WindowSelection::typeButtonsSetTheModeButtons_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("majCaption");
  QTest::addColumn<QString>("minCaption");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("dominantShown");
  const QString maj = QStringLiteral("Мажор");
  const QString min = QStringLiteral("Минор");
  QTest::newRow("simple triad") << "ButSimpl" << maj << min << true << false;
  QTest::newRow("seventh") << "ButSept" << maj << min << true << false;
  QTest::newRow("sixth") << "ButSext" << maj << min << true << false;
  // The mode buttons keep their places and only change their captions: the major one now stands
  // for sus2, the minor one for sus4.
  QTest::newRow("sus names the two sus chords") << "ButSus"
                                                << "Sus 2"
                                                << "Sus 4" << true << false;
  // Only the first letter of the minor caption is Cyrillic; retyped as a Latin M it looks the same
  // and the comparison fails.
  QTest::newRow("major seventh names both sevenths, Cyrillic М") << "But7"
                                                                 << "maj 7"
                                                                 << "Мin/maj 7" << true << false;
  QTest::newRow("6/9") << "But69" << maj << min << true << false;
  QTest::newRow("ninth offers the dominant") << "But9" << maj << min << true << true;
  QTest::newRow("eleventh offers the dominant") << "But11" << maj << min << true << true;
  QTest::newRow("thirteenth offers the dominant") << "But13" << maj << min << true << true;
  QTest::newRow("augmented greys both modes") << "ButAug" << maj << min << false << false;
  QTest::newRow("diminished greys both modes") << "ButDim" << maj << min << false << false;
  QTest::newRow("fifth greys both modes") << "But5" << maj << min << false << false;
}

void WindowSelection::typeButtonsSetTheModeButtons() {
  QFETCH(QString, type);
  QFETCH(QString, majCaption);
  QFETCH(QString, minCaption);
  QFETCH(bool, enabled);
  QFETCH(bool, dominantShown);
  Window w;
  w.Click(QStringLiteral("But9"));  // the dominant shown before, so its hiding counts
  // In the But9 row this is a second click on a button already down, which has to leave it down
  // and the dominant button in view.
  w.Click(type);
  QCOMPARE(Button(w, "ButMaj")->text(), majCaption);
  QCOMPARE(Button(w, "ButMin")->text(), minCaption);
  QCOMPARE(Button(w, "ButMaj")->isEnabled(), enabled);
  QCOMPARE(Button(w, "ButMin")->isEnabled(), enabled);
  // isVisible is true only if the button and its parents are shown, so this relies on the window
  // being on screen.
  QCOMPARE(Button(w, "ButMaMiExt")->isVisible(), dominantShown);
  QVERIFY2(w.Find<QToolButton>(type)->isChecked(), "the type clicked is down");
  QVERIFY2(Button(w, "ButMaj")->isChecked(), "a type never changes the mode");
}

// The expected suffix reads as a sharp, a mode and a type part, each with its own blanks: До#
// minor seventh is "#  ", "m " and "7 ". A triad's type part is a single blank, so Соль# gives "#
// ".
void WindowSelection::chordSymbol_data() {
  QTest::addColumn<QString>("clicks");
  QTest::addColumn<QString>("nota");
  QTest::addColumn<QString>("type");
  QTest::newRow("До# minor seventh") << "ButDoD ButMin ButSept"
                                     << "C"
                                     << "#  m 7 ";
  QTest::newRow("Фа# augmented keeps its sharp") << "ButFaD ButAug"
                                                 << "F"
                                                 << "#  aug ";
  QTest::newRow("Ре sus4 loses the minor mark") << "ButRe ButMin ButSus"
                                                << "D"
                                                << "sus4 ";
  QTest::newRow("Ля# minor-major seventh") << "ButLaD ButMin But7"
                                           << "A"
                                           << "#  m/maj 7 ";
  QTest::newRow("До major ninth, no blank after maj") << "But9"
                                                      << "C"
                                                      << "maj9 ";
  QTest::newRow("До minor ninth") << "ButMin But9"
                                  << "C"
                                  << "m 9 ";
  QTest::newRow("До dominant ninth, bare number") << "But9 ButMaMiExt"
                                                  << "C"
                                                  << "9 ";
  QTest::newRow("Соль# simple triad") << "ButSolD"
                                      << "G"
                                      << "#   ";
}

void WindowSelection::chordSymbol() {
  QFETCH(QString, clicks);
  QFETCH(QString, nota);
  QFETCH(QString, type);
  Window w;
  // Unlike Split, this keeps empty parts, so the rows must separate names by exactly one blank.
  ClickAll(w, clicks.split(QLatin1Char(' ')));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), nota);
  QCOMPARE(w.Text(QStringLiteral("FieldType")), type);
  // The panel grows with its labels.
  const QWidget* panel = w.Find(QStringLiteral("Panel1"));
  const QWidget* suffix = w.Find(QStringLiteral("FieldType"));
  // The panel has to end 2 pixels past the suffix label: a label at x 40 that is 30 wide asks for
  // a panel of 72.
  QCOMPARE(panel->width(), suffix->x() + suffix->width() + 2);
}

// The minor button pressed under its "Sus 4" caption is still the minor mode. The notes go from
// До, Фа, Соль to До, Ре#, Соль with no further click on a mode.
void WindowSelection::susThenMinorThenTriadStaysMinor() {
  Window w;
  ClickAll(w, Split("ButSus ButMin"));
  QCOMPARE(Button(w, "ButMin")->text(), QStringLiteral("Sus 4"));
  QCOMPARE(Notes(w), (std::vector<int>{1, 6, 8}));
  w.Click(QStringLiteral("ButSimpl"));
  QCOMPARE(Button(w, "ButMaj")->text(), QStringLiteral("Мажор"));
  QCOMPARE(Button(w, "ButMin")->text(), QStringLiteral("Минор"));
  QVERIFY(Button(w, "ButMin")->isChecked());
  QCOMPARE(Notes(w), (std::vector<int>{1, 4, 8}));
}

void WindowSelection::dominantModeOutlivesAChangeOfType() {
  Window w;
  ClickAll(w, Split("But9 ButMaMiExt"));
  QCOMPARE(w.Find(QStringLiteral("PanelMajMin"))->property("Tag").toInt(), 3);
  // The seventh chord takes its minor name in the dominant mode too, not only in the minor one.
  QCOMPARE(Button(w, "ButSept")->text(), QStringLiteral("Минорный септ-аккорд"));
  w.Click(QStringLiteral("ButSimpl"));
  QVERIFY(Button(w, "ButMaMiExt")->isHidden());
  QVERIFY2(Button(w, "ButMaMiExt")->isChecked(), "hiding does not release it");
  QVERIFY(!Button(w, "ButMaj")->isChecked());
  QVERIFY(!Button(w, "ButMin")->isChecked());
  // With the dominant mode still held but its button hidden, a simple triad comes out minor, in
  // the notes as well as in the symbol.
  QCOMPARE(Notes(w), (std::vector<int>{1, 4, 8}));
  QCOMPARE(w.Text(QStringLiteral("FieldType")), QStringLiteral("m  "));
  // A type that offers the dominant brings the button back still down, without a new click on it.
  w.Click(QStringLiteral("But11"));
  QVERIFY(Button(w, "ButMaMiExt")->isVisible());
  QVERIFY(Button(w, "ButMaMiExt")->isChecked());
  w.Click(QStringLiteral("ButMaj"));
  QVERIFY(!Button(w, "ButMaMiExt")->isChecked());
  QCOMPARE(w.Find(QStringLiteral("PanelMajMin"))->property("Tag").toInt(), 1);
}

void WindowSelection::disabledModeButtonsIgnoreClicks() {
  Window w;
  ClickAll(w, Split("ButMin ButAug"));
  QVERIFY(!Button(w, "ButMaj")->isEnabled());
  QVERIFY(!Button(w, "ButMin")->isEnabled());
  QVERIFY(Button(w, "ButMin")->isChecked());
  // The symbol drops the "m" although the minor mode is still held underneath, as the tag of 2
  // below shows.
  QCOMPARE(w.Text(QStringLiteral("FieldType")), QStringLiteral("aug "));
  w.Click(QStringLiteral("ButMaj"));
  QCOMPARE(w.Find(QStringLiteral("PanelMajMin"))->property("Tag").toInt(), 2);
  QVERIFY(Button(w, "ButMin")->isChecked());
  w.Click(QStringLiteral("ButSimpl"));
  QVERIFY(Button(w, "ButMaj")->isEnabled());
  QVERIFY(Button(w, "ButMin")->isEnabled());
  // The minor mode chosen before the buttons were greyed takes effect again as soon as the type
  // allows it.
  QCOMPARE(Notes(w), (std::vector<int>{1, 4, 8}));
}

// The three buttons are the tonic, mode and type already down at the start. Clicking one changes
// no choice, yet must still lay the chord afresh and drop both the barre and the change by hand.
void WindowSelection::clickOnTheButtonDownRecomputes() {
  for (const char* down : {"ButDo", "ButMaj", "ButSimpl"}) {
    Window w;
    w.Click(QStringLiteral("Lab3"));  // a barre: 3, 5, 5, 5, 3, 3
    w.Click(QStringLiteral("v2"));    // and a change by hand
    w.Click(QString::fromLatin1(down));
    QVERIFY2(Button(w, down)->isChecked(), down);
    QCOMPARE(int{w.Board().BarreFret}, 0);
    QVERIFY(w.Find(QStringLiteral("BarreMarker"))->isHidden());
    // Element 0 is left out because strings count from 1; the range covers strings 1 to 6, so the
    // list starts at the highest string.
    const std::vector<int> frets(w.Board().StringFret.begin() + 1,
                                 w.Board().StringFret.begin() + 7);
    QCOMPARE(frets, (std::vector<int>{0, 1, 0, 2, 3, 0}));
  }
}

// Even a click on the major button already down rewrites the caption, which loses the "(7)" it had
// at the start.
void WindowSelection::firstMajorClickRenamesTheSeventhChord() {
  Window w;
  w.Click(QStringLiteral("ButMaj"));
  QCOMPARE(Button(w, "ButSept")->text(), QStringLiteral("Доминант-септ-аккорд"));
  w.Click(QStringLiteral("ButMin"));
  QCOMPARE(Button(w, "ButSept")->text(), QStringLiteral("Минорный септ-аккорд"));
}

void WindowSelection::siLetter() {
  Window w;
  QAction* b1 = w.Item(QStringLiteral("B1"));
  b1->trigger();
  QCOMPARE(b1->text(), QStringLiteral("Обозначать Си буквой \"H\""));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("C"));  // another tonic: unchanged
  w.Click(QStringLiteral("ButSi"));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("B"));
  // Kept to show that changing the letter rewrites the note field alone and leaves the suffix as
  // it was.
  const QString suffix = w.Text(QStringLiteral("FieldType"));
  b1->trigger();
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("H"));  // Си chosen: at once
  QCOMPARE(w.Text(QStringLiteral("FieldType")), suffix);
  QCOMPARE(b1->text(), QStringLiteral("Обозначать Си буквой \"B\""));
  w.Click(QStringLiteral("ButDoD"));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("C"));
  QCOMPARE(w.Text(QStringLiteral("FieldType")), QStringLiteral("#   "));
}

void WindowSelection::siLetterStoredAsBShowsFromTheStart() {
  velmora::Settings s = velmora::testing::QuietSettings();
  s.SiLetter = velmora::SiLetter::B;
  // The letter has to be in the settings before the window is built, since no click on the menu
  // item follows to apply it.
  Window w(s);
  QCOMPARE(w.Item(QStringLiteral("B1"))->text(), QStringLiteral("Обозначать Си буквой \"H\""));
  w.Click(QStringLiteral("ButSi"));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("B"));
}

void WindowSelection::panelTagsFollowTheClicks() {
  Window w;
  ClickAll(w, Split("ButLa ButMin ButDim"));
  // Tonics count in semitones from До as 1, which makes Ля 10.
  QCOMPARE(w.Find(QStringLiteral("PanelDominant"))->property("Tag").toInt(), 10);
  QCOMPARE(w.Find(QStringLiteral("PanelMajMin"))->property("Tag").toInt(), 2);
  QCOMPARE(w.Find(QStringLiteral("PanelType"))->property("Tag").toInt(), 14);
  int down = 0;
  for (auto* b : w.Find(QStringLiteral("PanelDominant"))->findChildren<QToolButton*>()) {
    down += b->isChecked() ? 1 : 0;
  }
  // До was down at the start, so a tonic button that failed to release would make this 2.
  QCOMPARE(down, 1);
  QVERIFY(Button(w, "ButLa")->isChecked());
}

void WindowSelection::mouseOverThePanelsBlackensTheDominantCaption() {
  Window w;
  QToolButton* dominant = Button(w, "ButMaMiExt");
  QPalette palette = dominant->palette();
  // Greyed by hand first; a caption that was black already would pass without the mouse doing
  // anything.
  palette.setColor(QPalette::ButtonText, Qt::gray);
  dominant->setPalette(palette);
  QTest::mouseMove(w.Find(QStringLiteral("PanelType")), QPoint(2, 2));
  // Polls instead of checking once, because the mouse move may reach the window only when the
  // event loop runs.
  QTRY_COMPARE(dominant->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

// Supplies main with an application object for the widgets. The .moc include after it is needed
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(WindowSelection)
#include "tst_window_selection.moc"
