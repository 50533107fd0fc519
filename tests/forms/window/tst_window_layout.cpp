// The window's declared controls and the fretboard's layout on the real window:
// positions as declared, string rows for six and seven strings with string 1 on
// either side, fret lines and numbers for 3 to 10 frets in both orientations.
#include <QFontInfo>
#include <QFrame>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "core/Tuning.h"
#include "forms/ClickLabel.h"
#include "forms/MyStrun.h"

using velmora::testing::QuietSettings;
using velmora::testing::Window;

// Builds a fresh window in each test, reaches its widgets by object name and compares their state
// with literal numbers, so no test depends on what another left behind. Slots ending in _data fill
// a table, and Qt Test runs the slot of the same name once per row. Tests that need a particular
// fretboard pass settings made by Board() to the window's constructor, while the others start from
// the fixture's defaults and change the window by clicks, menu actions or a settings call followed
// by a new layout. Expected coordinates are relative to the parent widget, as QWidget::geometry()
// reports them.
class WindowLayout : public QObject {
  Q_OBJECT

 private slots:
  void declaredGeometry_data();
  void declaredGeometry();
  void fontsAreTheLiberationFaces_data();
  void fontsAreTheLiberationFaces();
  void startHasOneButtonDownPerGroup();
  void constructorNeverShows();
  void windowFitsItsContentsWithABorder();

  void stringRows_data();
  void stringRows();
  void fretLinesAndNumbers_data();
  void fretLinesAndNumbers();
  void startIsSixStringsFirstFretRight();
  void firstFretLeftPointsTheOtherWay();
  void guitarTypeSwitchesRowSevenAndTuning();
  void sameGuitarTypeChangesNothing();
  void layoutKeepsTheBarre();
  void barreBeyondTheLastFretHidesTheMarker();
};

namespace {

// Starts from QuietSettings() so that only the four fretboard fields differ from the fixture's
// base. The two flags are neighbouring bools, so swapping them compiles silently: first fret on
// the left comes first, string 1 on top second.
velmora::Settings Board(int strings, int frets, bool left, bool onTop) {
  velmora::Settings s = QuietSettings();
  s.StringCount = static_cast<std::uint8_t>(strings);
  s.FretCount = static_cast<std::uint8_t>(frets);
  s.FirstFretOnLeft = left;
  s.FirstStringOnTop = onTop;
  return s;
}

// Counts up to FretLineCount, not up to the frets in use, so a line or number left showing beyond
// the last fret raises the total. A widget must exist for each index, as the result of Find is
// dereferenced. Index 0, the nut, is left out.
int VisibleCount(const Window& w, const QString& prefix) {
  int count = 0;
  for (int i = 1; i <= velmora::FretLineCount; ++i) {
    count += w.Find(prefix + QString::number(i))->isVisibleTo(w.form.get()) ? 1 : 0;
  }
  return count;
}

}  // namespace

void WindowLayout::declaredGeometry_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("rect");
  // Each rectangle is x, y, width, height within the direct parent: ButDo at 21, 57 is measured
  // from the corner of PanelDominant, not from the window. Moving a panel therefore changes its
  // own row but not those of its buttons.
  const std::vector<std::pair<const char*, QRect>> rows = {
      {"PanelDominant", {0, 22, 417, 99}}, {"ButDo", {21, 57, 41, 28}},
      {"ButDoD", {46, 16, 41, 28}},        {"ButFaD", {210, 16, 42, 28}},
      {"ButSol", {238, 57, 49, 28}},       {"ButSolD", {267, 16, 55, 28}},
      {"ButSi", {354, 57, 42, 28}},        {"PanelMajMin", {0, 148, 284, 46}},
      {"ButMaj", {9, 9, 74, 28}},          {"ButMin", {101, 9, 73, 28}},
      {"ButMaMiExt", {195, 9, 80, 28}},    {"PanelType", {468, 22, 178, 302}},
      {"ButSimpl", {9, 9, 160, 27}},       {"ButSept", {9, 46, 160, 27}},
      {"ButSus", {9, 121, 70, 26}},        {"But69", {99, 121, 70, 26}},
      {"But13", {99, 195, 70, 27}},        {"But5", {9, 266, 70, 27}},
      {"SoundBtn", {512, 335, 110, 31}},   {"CBSndOn", {486, 340, 21, 21}},
      {"ButUser", {36, 409, 160, 27}},     {"PanelUser", {241, 388, 409, 53}},
  };
  for (const auto& [name, rect] : rows) {
    QTest::newRow(name) << QString::fromLatin1(name) << rect;
  }
}

void WindowLayout::declaredGeometry() {
  QFETCH(QString, name);
  QFETCH(QRect, rect);
  Window w;
  QCOMPARE(w.Find(name)->geometry(), rect);
}

void WindowLayout::fontsAreTheLiberationFaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixelSize");
  QTest::newRow("heading, MS Sans Serif") << "Label06"
                                          << "Liberation Sans" << 15;
  QTest::newRow("tonic button, MS Sans Serif") << "ButDo"
                                               << "Liberation Sans" << 15;
  QTest::newRow("type button, Arial") << "ButSimpl"
                                      << "Liberation Sans" << 15;
  QTest::newRow("chord letter, Arial") << "FieldNota"
                                       << "Liberation Sans" << 33;
  QTest::newRow("chord suffix, Arial") << "FieldType"
                                       << "Liberation Sans" << 18;
  QTest::newRow("missing notes, Times New Roman") << "AbsentField"
                                                  << "Liberation Serif" << 18;
  QTest::newRow("fret number at 8 points, Times New Roman") << "Lab1"
                                                            << "Liberation Serif" << 13;
  QTest::newRow("note name, the window's face") << "nota1"
                                                << "Liberation Sans" << 13;
}

void WindowLayout::fontsAreTheLiberationFaces() {
  QFETCH(QString, name);
  QFETCH(QString, family);
  QFETCH(int, pixelSize);
  Window w;
  // QFontInfo describes the font that was actually matched, whereas QFont would only repeat the
  // request. The test therefore also fails on a machine where the Liberation faces are not
  // installed.
  const QFontInfo info(w.Find(name)->font());
  QCOMPARE(info.family(), family);
  QCOMPARE(info.pixelSize(), pixelSize);
}

void WindowLayout::startHasOneButtonDownPerGroup() {
  Window w;
  const std::vector<std::pair<QString, QString>> groups = {
      {"PanelDominant", "ButDo"}, {"PanelMajMin", "ButMaj"}, {"PanelType", "ButSimpl"}};
  for (const auto& [panel, down] : groups) {
    QWidget* p = w.Find(panel);
    // A missing property reads as 0, so this also proves that the panel has a Tag at all.
    QCOMPARE(p->property("Tag").toInt(), 1);
    int checked = 0;
    for (auto* b : p->findChildren<QToolButton*>()) {
      checked += b->isChecked() ? 1 : 0;
    }
    // One checked button in the panel, together with the named button being checked, leaves no
    // room for a second one held down.
    QCOMPARE(checked, 1);
    QVERIFY2(w.Find<QToolButton>(down)->isChecked(), qPrintable(down));
  }
}

void WindowLayout::constructorNeverShows() {
  Window w;
  // The clicks come first so that the hidden controls and the check boxes are tested after use,
  // not merely as constructed.
  for (const char* name : {"ButDo", "But9", "ButMaMiExt", "ButSimpl", "ButMin", "Lab2"}) {
    w.Click(QString::fromLatin1(name));
  }
  // isHidden() looks at the widget's own state, so these two checks do not pass merely because
  // some parent is not shown.
  QVERIFY(w.Find(QStringLiteral("ButUser"))->isHidden());
  QVERIFY(w.Find(QStringLiteral("PanelUser"))->isHidden());
  QVERIFY(w.Find<QCheckBox>(QStringLiteral("C1"))->isChecked());
  QVERIFY(!w.Find<QCheckBox>(QStringLiteral("C2"))->isChecked());
  QVERIFY(w.Find<QCheckBox>(QStringLiteral("C3"))->isChecked());
  QVERIFY(w.Find<QCheckBox>(QStringLiteral("C5"))->isChecked());
}

void WindowLayout::windowFitsItsContentsWithABorder() {
  Window w;
  QWidget* client = w.Find(QStringLiteral("Form1Client"));
  QCOMPARE(client->pos(), QPoint(10, 10));
  // The chord-type panel reaches furthest right: 468 + 178.
  QCOMPARE(client->width(), 646);
  // The border is 10 pixels on both sides: 10 + 646 + 10 = 666.
  QCOMPARE(w.form->centralWidget()->width(), 666);
  const QWidget* absent = w.Find(QStringLiteral("AbsentField"));
  // The strip of voicings lies below the line of missing notes and the window grows down for it.
  const QWidget* strip = w.Find(QStringLiteral("VoicingStrip"));
  QVERIFY(strip->isVisible());
  QVERIFY(strip->y() >= absent->y() + absent->height());
  QCOMPARE(strip->width(), client->width());
  // The client area ends exactly at the strip's lower edge, with no padding below it.
  QCOMPARE(client->height(), strip->y() + strip->height());

  velmora::Settings settings = velmora::testing::QuietSettings();
  settings.ShowVoicings = false;
  // With the strip switched off, the same rule applies to the line of missing notes, which becomes
  // the lowest content.
  Window without(settings);
  QCOMPARE(without.Find(QStringLiteral("Form1Client"))->height(),
           without.Find(QStringLiteral("AbsentField"))->y() +
               without.Find(QStringLiteral("AbsentField"))->height());
  // On a screen with room for it, the window shows everything without scrolling.
  auto* scroll = w.Find<QScrollArea>(QStringLiteral("Form1Scroll"));
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  // Equal sizes mean that the window neither cuts the bordered content nor leaves slack around it,
  // which the absence of scroll bars alone would not show.
  QCOMPARE(scroll->viewport()->size(), w.Find(QStringLiteral("Form1Border"))->size());
}

void WindowLayout::stringRows_data() {
  QTest::addColumn<int>("strings");
  QTest::addColumn<bool>("onTop");
  QTest::addColumn<QList<int>>("tops");
  // The list is indexed by string number minus one. The rows divide the span from 221 to 345
  // evenly and drop the fraction: six strings give steps of 124 / 5 = 24.8, so the second row from
  // the top is 245.8, taken as 245. Seven strings give 124 / 6, about 20.67, hence 241 and 262.
  // Putting string 1 on top reverses the same positions.
  QTest::newRow("6, string 1 at the bottom")
      << 6 << false << QList<int>{345, 320, 295, 270, 245, 221};
  QTest::newRow("6, string 1 on top") << 6 << true << QList<int>{221, 245, 270, 295, 320, 345};
  QTest::newRow("7, string 1 at the bottom")
      << 7 << false << QList<int>{345, 324, 303, 283, 262, 241, 221};
  QTest::newRow("7, string 1 on top") << 7 << true << QList<int>{221, 241, 262, 283, 303, 324, 345};
}

void WindowLayout::stringRows() {
  QFETCH(int, strings);
  QFETCH(bool, onTop);
  QFETCH(QList<int>, tops);
  Window w(Board(strings, 5, false, onTop));
  for (int i = 1; i <= strings; ++i) {
    const QString n = QString::number(i);
    QWidget* line = w.Find(QStringLiteral("v") + n);
    QWidget* marker = w.Find(QStringLiteral("x") + n);
    QWidget* note = w.Find(QStringLiteral("nota") + n);
    QWidget* number = w.Find(QStringLiteral("z") + n);
    QWidget* off = w.Find(QStringLiteral("off") + n);
    // The line's y anchors the whole row: marker, note name, number and mute button are all
    // checked against it, so a row must move as one.
    QCOMPARE(line->y(), tops[i - 1]);
    QCOMPARE(line->x(), 40);
    QCOMPARE(line->width(), 273);
    QCOMPARE(marker->y(), tops[i - 1] - 5);
    // The label's real height is used, so the centring holds whatever height the label has.
    // Integer division rounds the half down.
    QCOMPARE(note->y(), tops[i - 1] - note->height() / 2);
    QCOMPARE(note->x(), 10);
    QCOMPARE(number->y(), tops[i - 1] - number->height() / 2);
    QCOMPARE(number->x(), 315);
    QCOMPARE(off->y(), number->y());
    QCOMPARE(off->x(), number->x() + number->width() + 10);
    QCOMPARE(off->size(), QSize(15, 15));
    QVERIFY(line->isVisible());
  }
  // Row 7 is there only on the seven-string guitar; its finger marker also
  // needs a fretted string.
  for (const char* prefix : {"v", "nota", "z", "off"}) {
    // isVisibleTo() is compared with the string count, so one check covers both presence on seven
    // strings and absence on six.
    QCOMPARE(w.Find(QString::fromLatin1(prefix) + QStringLiteral("7"))->isVisibleTo(w.form.get()),
             strings == 7);
  }
  if (strings == 6) {
    QVERIFY(w.Find(QStringLiteral("x7"))->isHidden());
  }
}

void WindowLayout::fretLinesAndNumbers_data() {
  QTest::addColumn<int>("frets");
  QTest::addColumn<bool>("left");
  QTest::addColumn<int>("fretWidth");
  QTest::addColumn<int>("firstFretX");
  // Columns are frets, then width and first x for the nut on the right, then the same pair for the
  // left. Widths equal 261 / frets rounded down, 261 being the distance between the nut positions
  // 307 and 46; they are negative on the left. The first x is the nut minus 5 plus half a width,
  // fraction dropped: for 5 frets, 307 - 5 + 26 = 328.
  const std::vector<std::tuple<int, int, int, int, int>> rows = {
      {3, 87, 345, -87, -2}, {4, 65, 334, -65, 8},  {5, 52, 328, -52, 15}, {6, 43, 323, -43, 19},
      {7, 37, 320, -37, 22}, {8, 32, 318, -32, 25}, {9, 29, 316, -29, 26}, {10, 26, 315, -26, 28}};
  for (const auto& [frets, rw, rf, lw, lf] : rows) {
    QTest::addRow("%d frets, first on the right", frets) << frets << false << rw << rf;
    QTest::addRow("%d frets, first on the left", frets) << frets << true << lw << lf;
  }
}

void WindowLayout::fretLinesAndNumbers() {
  QFETCH(int, frets);
  QFETCH(bool, left);
  QFETCH(int, fretWidth);
  QFETCH(int, firstFretX);
  Window w(Board(6, frets, left, false));
  const velmora::BoardGeometry& g = w.Fretboard().Geometry();
  QCOMPARE(g.FretWidth, fretWidth);
  QCOMPARE(g.FirstFretX, firstFretX);
  const int nutX = left ? 46 : 307;
  QCOMPARE(w.Find(QStringLiteral("Bevel0"))->geometry(), QRect(nutX, 209, 6, 148));
  QVERIFY(w.Find(QStringLiteral("Bevel0"))->isVisible());
  for (int i = 1; i <= frets; ++i) {
    QCOMPARE(w.Find(QStringLiteral("Bevel%1").arg(i))->x(), nutX - i * fretWidth);
    // The number stands 5 pixels left of the middle of its fret. With 5 frets, fret 1 runs from
    // 255 to 307, its middle is 281, and 328 - 52 = 276.
    QCOMPARE(w.Find(QStringLiteral("Lab%1").arg(i))->x(), firstFretX - i * fretWidth);
    QCOMPARE(w.Find(QStringLiteral("Lab%1").arg(i))->y(), 361);
  }
  // The loop above checks only the lines in use; these counts prove that the remaining ones are
  // hidden.
  QCOMPARE(VisibleCount(w, QStringLiteral("Bevel")), frets);
  QCOMPARE(VisibleCount(w, QStringLiteral("Lab")), frets);
  QCOMPARE(w.Find(QStringLiteral("v1"))->x(), left ? 46 : 40);
  // Every finger marker sits on its fret's place: the open string shows none.
  for (int s = 1; s <= 6; ++s) {
    // The fret is read from the board, not listed in the table, so the check holds for whatever
    // fingering the window chose with this number of frets.
    const int fret = w.Board().StringFret[s];
    QWidget* marker = w.Find(QStringLiteral("x%1").arg(s));
    if (fret >= 1 && fret != velmora::MutedFret) {
      QVERIFY(marker->isVisible());
      QCOMPARE(marker->x(), firstFretX - fret * fretWidth);
    } else {
      QVERIFY(!marker->isVisible());
    }
  }
}

void WindowLayout::startIsSixStringsFirstFretRight() {
  Window w;
  QCOMPARE(w.form->windowTitle(), QStringLiteral("Velmora - шестиструнная"));
  QCOMPARE(w.Fretboard().PointerId(), velmora::kLeftArrowsPointer);
  for (const char* name : {"v1", "x1", "z1", "v6"}) {
    // A bitmap cursor is one made from a picture, so this shows that the strings and their markers
    // do not keep a standard system shape.
    QCOMPARE(w.Find(QString::fromLatin1(name))->cursor().shape(), Qt::BitmapCursor);
  }
  QAction* six = w.Item(QStringLiteral("N9Six"));
  QAction* seven = w.Item(QStringLiteral("N10Seven"));
  QVERIFY(six->isChecked());
  QVERIFY(six->font().bold());
  QVERIFY(!seven->isChecked());
  QVERIFY(!seven->font().bold());
  QCOMPARE(w.Find<QMenu>(QStringLiteral("N8"))->defaultAction(), six);
  QVERIFY(w.Board().FretNotes == velmora::SixStringTuning);
}

void WindowLayout::firstFretLeftPointsTheOtherWay() {
  Window w(Board(6, 5, true, false));
  QCOMPARE(w.Fretboard().PointerId(), velmora::kRightArrowsPointer);
  // Both directions report the same shape, Qt::BitmapCursor, so the hot spot is what tells the two
  // cursors apart here.
  const QPoint leftHot = w.Find(QStringLiteral("v1"))->cursor().hotSpot();
  Window right;
  QVERIFY(right.Find(QStringLiteral("v1"))->cursor().hotSpot() != leftHot);
}

void WindowLayout::guitarTypeSwitchesRowSevenAndTuning() {
  Window w;
  w.Item(QStringLiteral("N10Seven"))->trigger();
  QCOMPARE(w.form->windowTitle(), QStringLiteral("Velmora - семиструнная"));
  QVERIFY(w.Item(QStringLiteral("N10Seven"))->isChecked());
  QVERIFY(w.Item(QStringLiteral("N10Seven"))->font().bold());
  QVERIFY(!w.Item(QStringLiteral("N9Six"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("N9Six"))->font().bold());
  QVERIFY(w.Board().FretNotes == velmora::SevenStringTuning);
  for (const char* name : {"v7", "z7", "off7", "nota7"}) {
    QVERIFY2(w.Find(QString::fromLatin1(name))->isVisible(), name);
  }
  QCOMPARE(w.Find(QStringLiteral("v7"))->y(), 221);
  // String 2 moves from 320 to 324, which shows that all rows are spaced anew and not just one
  // added above the old six.
  QCOMPARE(w.Find(QStringLiteral("v2"))->y(), 324);
  // До major found anew on open G: string 7 (Ре) reaches Ми on fret 2.
  QCOMPARE(int{w.Board().StringFret[7]}, 2);
  QCOMPARE(w.Text(QStringLiteral("nota7")), QStringLiteral("Ми"));

  w.Item(QStringLiteral("N9Six"))->trigger();
  QCOMPARE(w.form->windowTitle(), QStringLiteral("Velmora - шестиструнная"));
  // x7 belongs to this list although the one above omits it: a finger marker depends on the
  // fingering, but on six strings it must be hidden regardless.
  for (const char* name : {"v7", "x7", "z7", "off7", "nota7"}) {
    QVERIFY2(w.Find(QString::fromLatin1(name))->isHidden(), name);
  }
  QVERIFY(w.Board().FretNotes == velmora::SixStringTuning);
}

void WindowLayout::sameGuitarTypeChangesNothing() {
  Window w;
  w.Click(QStringLiteral("v1"));  // string 1 by hand to fret 3
  QCOMPARE(int{w.Board().StringFret[1]}, 3);
  w.Item(QStringLiteral("N9Six"))->trigger();
  // Switching to the other type finds the chord anew, which would discard a string set by hand.
  // Choosing the type already in use must not do that, so fret 3 has to survive.
  QCOMPARE(int{w.Board().StringFret[1]}, 3);
  // Triggering a checkable action can toggle it off, so the mark is checked after the repeated
  // choice too.
  QVERIFY(w.Item(QStringLiteral("N9Six"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("N10Seven"))->isChecked());
}

void WindowLayout::layoutKeepsTheBarre() {
  Window w;
  w.Click(QStringLiteral("Lab3"));
  QWidget* marker = w.Find(QStringLiteral("BarreMarker"));
  // The marker uses the same place formula as the fret numbers: with 5 frets and the nut on the
  // right, 328 - 156 = 172.
  QCOMPARE(marker->geometry(), QRect(328 - 3 * 52, 209, 10, 148));
  // This turns the board round, puts string 1 on top and narrows the frets to 7 at once. The
  // layout call that follows is what the new positions are checked after.
  w.form->SetFretboardSettings(true, true, 7);
  w.form->LayoutFretboard();
  QCOMPARE(int{w.Board().BarreFret}, 3);
  QVERIFY(marker->isVisible());
  // The values are those of the 7-fret row with the nut on the left: 22 + 3 * 37 = 133.
  QCOMPARE(marker->x(), 22 + 3 * 37);
  QCOMPARE(w.Find<QLabel>(QStringLiteral("Lab3"))->toolTip(), QStringLiteral("Снять барре"));
}

void WindowLayout::barreBeyondTheLastFretHidesTheMarker() {
  Window w;
  w.Click(QStringLiteral("Lab5"));
  w.form->SetFretboardSettings(false, false, 3);
  w.form->LayoutFretboard();
  // The barre stays stored at fret 5 even though the board now ends at fret 3; only its marker
  // disappears.
  QCOMPARE(int{w.Board().BarreFret}, 5);
  QVERIFY(w.Find(QStringLiteral("BarreMarker"))->isHidden());
  for (int s = 1; s <= 6; ++s) {
    // With the barre out of reach, all six strings are muted, and the mute buttons must agree with
    // the board.
    QVERIFY(w.Board().IsMuted(s));
    QVERIFY(w.Find<QToolButton>(QStringLiteral("off%1").arg(s))->isChecked());
  }
}

QTEST_MAIN(WindowLayout)
#include "tst_window_layout.moc"
