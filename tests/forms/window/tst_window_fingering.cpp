// Changing the fingering on the drawn board: string clicks, mute buttons, the
// barre by its fret numbers and its marker, the bass on the tonic, and how the
// verdict shows in colours and in the line of missing notes.
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "forms/ClickLabel.h"

using velmora::testing::Frets;
using velmora::testing::kBlue;
using velmora::testing::kRed;
using velmora::testing::QuietSettings;
using velmora::testing::TextColor;
using velmora::testing::Window;
using velmora::testing::X;

// Drives a whole window with simulated mouse events and checks that the board's stored state and
// the drawn widgets agree after each action. Each test builds its own window, so no fingering
// carries over from one to the next, and the expected frets mostly start from the До major chord
// the window opens with. Widgets are looked up by object name with the string or fret number
// appended, so renaming a control breaks these tests at run time, not at compile time. Fret lists
// start at string 1, while the board's own arrays are indexed by the string number itself.
class WindowFingering : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this slot with its namesake by the _data suffix and runs the test once per row,
  // so the two names must change together.
  void stringClicksStepThroughTheWantedFrets_data();
  void stringClicksStepThroughTheWantedFrets();
  void doubleClickOnAStringRunsTheHandlerTwice();
  void doubleClickOnAFretNumberSetsAndLiftsTheBarre();
  void doubleClickOnAMuteButtonRunsTheHandlerEachTime();
  void mutedStringLooksMuted();
  void lastSoundingStringCannotBeMuted();
  void newChordEnablesEveryMuteButton();
  void unmutingAboveTheBassThatCannotReachTheTonicSpringsBack();
  void mutingTheBassHandsItOn();
  void barreByItsFretNumber();
  void barreMarkerDoubleClickRecomputes();
  void barreWhereNoStringFindsANoteMutesAll();
  void repeatIsRedAndBassIsBlue();
  void missingNotesAreListed();
  void markersFollowTheOrientation();
};

namespace {

QToolButton* Off(const Window& w, int s) {
  return w.Find<QToolButton>(QStringLiteral("off%1").arg(s));
}

// The line's pen style shows whether the string is muted and its pen colour repeats the colour of
// the note name, so tests check both through this shape.
velmora::TMyShape* Line(const Window& w, int s) {
  return w.Find<velmora::TMyShape>(QStringLiteral("v%1").arg(s));
}

QString Note(const Window& w, int s) {
  return w.Text(QStringLiteral("nota%1").arg(s));
}

// Quiet settings plus the rule that the lowest sounding string must play the tonic. Tests that
// need the rule from the start pass this to the window's constructor.
velmora::Settings WithBass() {
  velmora::Settings s = QuietSettings();
  s.BassOnTonic = true;
  return s;
}

}  // namespace

void WindowFingering::stringClicksStepThroughTheWantedFrets_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("the string line") << "v1";
  QTest::newRow("the string number") << "z1";
}

void WindowFingering::stringClicksStepThroughTheWantedFrets() {
  QFETCH(QString, control);
  Window w;
  QWidget* marker = w.Find(QStringLiteral("x1"));
  // An open string shows no finger marker, and string 1 starts open in До major.
  QVERIFY(!marker->isVisible());
  w.Click(control);
  // Of До, Ми and Соль, string 1 has Ми at fret 0 and Соль at fret 3. До would be at fret 8,
  // beyond the five frets shown, so the next click wraps round to 0.
  QCOMPARE(int{w.Board().StringFret[1]}, 3);
  QCOMPARE(Note(w, 1), QStringLiteral("Соль"));
  QVERIFY(marker->isVisible());
  // With the first fret on the right, x falls by 52 pixels per fret: 328 - 156 = 172 for fret 3.
  QCOMPARE(marker->x(), 328 - 3 * 52);
  // The finger marker leads to its string too.
  w.Click(QStringLiteral("x1"));
  QCOMPARE(int{w.Board().StringFret[1]}, 0);
  QCOMPARE(Note(w, 1), QStringLiteral("Ми"));
  QVERIFY(!marker->isVisible());
  w.Click(control);
  QCOMPARE(int{w.Board().StringFret[1]}, 3);
}

void WindowFingering::doubleClickOnAStringRunsTheHandlerTwice() {
  Window w;
  w.DoubleClick(QStringLiteral("z1"));
  QCOMPARE(int{w.Board().StringFret[1]}, 0);  // 0 -> 3 -> 0
  w.DoubleClick(QStringLiteral("z2"));
  QCOMPARE(int{w.Board().StringFret[2]}, 1);  // 1 -> 5 (Ми) -> 1 (До)
}

void WindowFingering::doubleClickOnAFretNumberSetsAndLiftsTheBarre() {
  Window w;
  w.DoubleClick(QStringLiteral("Lab3"));
  QCOMPARE(int{w.Board().BarreFret}, 0);
  QVERIFY(w.Find(QStringLiteral("BarreMarker"))->isHidden());
  // The first click sets the barre and the second lifts it, but lifting does not bring back the
  // opening chord.
  QCOMPARE(Frets(w), (std::vector<int>{3, 5, 5, 5, 3, 3}));  // found with the barre
}

void WindowFingering::doubleClickOnAMuteButtonRunsTheHandlerEachTime() {
  Window w;
  // The first click mutes string 2, the double click finds it muted and keeps
  // it so, the second release unmutes it: back on its first wanted fret, 1.
  w.DoubleClick(QStringLiteral("off2"));
  QVERIFY(!w.Board().IsMuted(2));
  QVERIFY(!Off(w, 2)->isChecked());
  QCOMPARE(int{w.Board().StringFret[2]}, 1);
}

void WindowFingering::mutedStringLooksMuted() {
  Window w;
  w.Click(QStringLiteral("off2"));
  QVERIFY(w.Board().IsMuted(2));
  QVERIFY(Off(w, 2)->isChecked());
  QCOMPARE(Line(w, 2)->PenStyle(), velmora::TMyShape::Outline::Dotted);
  // A muted line is dotted and one pixel thicker than a sounding one, which is 2 high.
  QCOMPARE(Line(w, 2)->height(), 3);
  QVERIFY(w.Find(QStringLiteral("x2"))->isHidden());
  QCOMPARE(Note(w, 2), QString());
  QCOMPARE(w.Text(QStringLiteral("AbsentField")), QString());  // До still on string 5
  w.Click(QStringLiteral("off2"));
  QVERIFY(!w.Board().IsMuted(2));
  QVERIFY(!Off(w, 2)->isChecked());
  QCOMPARE(Line(w, 2)->PenStyle(), velmora::TMyShape::Outline::Solid);
  QCOMPARE(Line(w, 2)->height(), 2);
  QCOMPARE(Note(w, 2), QStringLiteral("До"));
}

void WindowFingering::lastSoundingStringCannotBeMuted() {
  Window w;
  for (int s = 1; s <= 5; ++s) {
    w.Click(QStringLiteral("off%1").arg(s));
  }
  QCOMPARE(Frets(w), (std::vector<int>{X, X, X, X, X, 0}));
  // With strings 1 to 5 muted, string 6 is the last one sounding, so its button is disabled to
  // keep the chord from falling silent by hand.
  QVERIFY(!Off(w, 6)->isEnabled());
  for (int s = 1; s <= 5; ++s) {
    QVERIFY(Off(w, s)->isChecked());
    QVERIFY2(Off(w, s)->isEnabled(), "a muted string can always be unmuted");
  }
  w.Click(QStringLiteral("off6"));  // disabled: ignored
  QVERIFY(!w.Board().IsMuted(6));
  w.Click(QStringLiteral("v6"));  // a string click leaves the enabled states alone
  QVERIFY(!Off(w, 6)->isEnabled());
}

void WindowFingering::newChordEnablesEveryMuteButton() {
  Window w;
  for (int s = 1; s <= 5; ++s) {
    w.Click(QStringLiteral("off%1").arg(s));
  }
  w.Click(QStringLiteral("ButRe"));
  for (int s = 1; s <= 6; ++s) {
    QVERIFY(Off(w, s)->isEnabled());
    // The new chord's fingering may mute strings itself, so the buttons are compared with the
    // board instead of being expected up.
    QCOMPARE(Off(w, s)->isChecked(), w.Board().IsMuted(s));
  }
}

void WindowFingering::unmutingAboveTheBassThatCannotReachTheTonicSpringsBack() {
  Window w(WithBass());
  // String 6 starts out muted because До lies at its fret 8, out of reach, which leaves string 5
  // at fret 3 as the bass.
  QCOMPARE(Frets(w), (std::vector<int>{0, 1, 0, 2, 3, X}));
  QVERIFY(Off(w, 6)->isChecked());
  w.Click(QStringLiteral("off6"));  // string 6 (Ми) has no До on frets 0..5
  QVERIFY(w.Board().IsMuted(6));
  QVERIFY(Off(w, 6)->isChecked());
  QCOMPARE(int{w.Board().BassString}, 5);
  QCOMPARE(TextColor(w.Find(QStringLiteral("nota5"))), kBlue);
  // A click on the bass string keeps it on the tonic; string 6 stays muted.
  w.Click(QStringLiteral("v6"));
  QVERIFY(w.Board().IsMuted(6));
  w.Click(QStringLiteral("v5"));
  // До at fret 3 is also the one chord note string 5 has between frets 0 and 5, so the step comes
  // back to the same place.
  QCOMPARE(int{w.Board().StringFret[5]}, 3);
}

void WindowFingering::mutingTheBassHandsItOn() {
  Window w(WithBass());
  w.Click(QStringLiteral("off5"));
  // With string 5 gone the tonic is sought on the next strings. String 4 runs from Ре to Соль on
  // frets 0 to 5 and has no До, so it is muted too; string 3 reaches До at fret 5, moves there
  // from 0 and becomes the bass.
  QCOMPARE(Frets(w), (std::vector<int>{0, 1, 5, X, X, X}));
  QCOMPARE(int{w.Board().BassString}, 3);
  QCOMPARE(TextColor(w.Find(QStringLiteral("nota3"))), kBlue);
  QCOMPARE(Line(w, 3)->PenColor(), kBlue);
  for (int s = 4; s <= 6; ++s) {
    QVERIFY(Off(w, s)->isChecked());
  }
}

void WindowFingering::barreByItsFretNumber() {
  Window w;
  w.Click(QStringLiteral("Lab3"));
  // Each string takes its first chord note at or above the barre. String 2 has Ре at fret 3 and
  // Ре# at 4, so it goes on to Ми at 5, while string 1 already has Соль at 3.
  QCOMPARE(Frets(w), (std::vector<int>{3, 5, 5, 5, 3, 3}));
  auto* lab3 = w.Find<velmora::ClickLabel>(QStringLiteral("Lab3"));
  QCOMPARE(lab3->toolTip(), QStringLiteral("Снять барре"));
  QCOMPARE(TextColor(lab3), kRed);
  QVERIFY(lab3->font().bold());
  QCOMPARE(lab3->font().pixelSize(), 17);  // 10 points
  for (int k : {1, 2, 4, 5}) {
    auto* label = w.Find<velmora::ClickLabel>(QStringLiteral("Lab%1").arg(k));
    QCOMPARE(label->toolTip(), QStringLiteral("Установить барре на этом ладу"));
    QCOMPARE(TextColor(label), QColor(Qt::black));
    QVERIFY(!label->font().bold());
    QCOMPARE(label->font().pixelSize(), 13);  // 8 points
  }
  QWidget* marker = w.Find(QStringLiteral("BarreMarker"));
  QVERIFY(marker->isVisible());
  // The barre marker starts at the same x as a finger marker on fret 3, 172, and one tall strip
  // spans the strings.
  QCOMPARE(marker->geometry(), QRect(328 - 3 * 52, 209, 10, 148));
  QCOMPARE(marker->toolTip(),
           QStringLiteral("Двойной щелчок \"сбрасывает\" аккорд в исходное положение"));

  // Its own fret number lifts the barre and keeps the fingering found with it.
  w.Click(QStringLiteral("Lab3"));
  QCOMPARE(int{w.Board().BarreFret}, 0);
  QVERIFY(marker->isHidden());
  QCOMPARE(Frets(w), (std::vector<int>{3, 5, 5, 5, 3, 3}));
  QCOMPARE(TextColor(lab3), QColor(Qt::black));
  QVERIFY(!lab3->font().bold());
}

void WindowFingering::barreMarkerDoubleClickRecomputes() {
  Window w;
  w.Click(QStringLiteral("Lab3"));
  w.DoubleClick(QStringLiteral("BarreMarker"));
  QCOMPARE(int{w.Board().BarreFret}, 0);
  QVERIFY(w.Find(QStringLiteral("BarreMarker"))->isHidden());
  // Unlike a click on the fret number, the marker's double click works the chord out afresh, so
  // the opening fingering returns.
  QCOMPARE(Frets(w), (std::vector<int>{0, 1, 0, 2, 3, 0}));
}

void WindowFingering::barreWhereNoStringFindsANoteMutesAll() {
  Window w;
  w.Click(QStringLiteral("ButDoD"));
  // A barre at fret 5 leaves just that fret on each string: Ля, Ми, До, Соль, Ре, Ля. None belongs
  // to До#, Фа, Соль#, so even the last string is muted here, though its button would refuse that.
  w.Click(QStringLiteral("Lab5"));
  for (int s = 1; s <= 6; ++s) {
    QVERIFY(w.Board().IsMuted(s));
    QCOMPARE(Line(w, s)->PenStyle(), velmora::TMyShape::Outline::Dotted);
    QVERIFY(Off(w, s)->isChecked());
  }
  QCOMPARE(w.Text(QStringLiteral("AbsentField")),
           QStringLiteral("Недостающие ноты:   До#  Фа  Соль#"));
}

void WindowFingering::repeatIsRedAndBassIsBlue() {
  Window w;
  w.Click(QStringLiteral("ButMin"));
  w.Click(QStringLiteral("ButSus"));  // До, Фа, Соль with Фа allowed once
  // Фа sounds on strings 1, 4 and 6. All three are marked red, not just the extra ones.
  QCOMPARE(Frets(w), (std::vector<int>{1, 1, 0, 3, 3, 1}));
  QCOMPARE(w.Text(QStringLiteral("AbsentField")), QStringLiteral("Недопустимый повтор ноты  Фа"));
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isVisible());
  // The plain colour is read from the form's palette, so the test holds under any desktop theme.
  const QColor normal = w.form->palette().color(QPalette::WindowText);
  const std::vector<QColor> sus = {kRed, normal, normal, kRed, normal, kRed};
  for (int s = 1; s <= 6; ++s) {
    QCOMPARE(TextColor(w.Find(QStringLiteral("nota%1").arg(s))), sus[s - 1]);
    QCOMPARE(Line(w, s)->PenColor(), sus[s - 1]);
  }
  w.Item(QStringLiteral("N7"))->trigger();
  QVERIFY(w.Item(QStringLiteral("N7"))->isChecked());
  // Turning the bass rule on mutes string 6, which cannot reach До. Фа still sounds twice, so
  // strings 1 and 4 stay red, string 5 turns blue as the bass and the muted string goes back to
  // the plain colour.
  QVERIFY(w.Board().IsMuted(6));
  const std::vector<QColor> bass = {kRed, normal, normal, kRed, kBlue, normal};
  for (int s = 1; s <= 6; ++s) {
    QCOMPARE(TextColor(w.Find(QStringLiteral("nota%1").arg(s))), bass[s - 1]);
    QCOMPARE(Line(w, s)->PenColor(), bass[s - 1]);
  }
  w.Item(QStringLiteral("N7"))->trigger();
  QVERIFY(!w.Item(QStringLiteral("N7"))->isChecked());
  QCOMPARE(Line(w, 5)->PenColor(), normal);
}

void WindowFingering::missingNotesAreListed() {
  Window w;
  w.Click(QStringLiteral("But7"));  // До, Ми, Соль, Си: 0, 0, 0, 2, 2, 0 has no До
  QCOMPARE(w.Text(QStringLiteral("AbsentField")), QStringLiteral("Недостающие ноты:   До"));
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isVisible());
  w.Click(QStringLiteral("ButSimpl"));
  // A plain triad has all its notes on the board, so the line is hidden.
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isHidden());
}

void WindowFingering::markersFollowTheOrientation() {
  velmora::Settings s = QuietSettings();
  s.FirstFretOnLeft = true;
  Window w(s);
  QWidget* marker = w.Find(QStringLiteral("x2"));  // string 2 on fret 1
  // With the first fret on the left, x grows with the fret: 15 + 52 = 67 for fret 1 and 15 + 156 =
  // 171 for fret 3.
  QCOMPARE(marker->x(), 15 + 52);
  QWidget* fret = w.Find(QStringLiteral("x5"));  // string 5 on fret 3
  QCOMPARE(fret->x(), 15 + 3 * 52);
  // The fret number must move together with the markers, or it would stand over the wrong fret.
  QCOMPARE(w.Find(QStringLiteral("Lab3"))->x(), fret->x());
}

QTEST_MAIN(WindowFingering)
#include "tst_window_fingering.moc"
