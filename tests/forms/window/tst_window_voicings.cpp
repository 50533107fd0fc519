// The strip of voicings in the real window: its diagrams and count, a click that
// lays a voicing on the board, paging, Page Down and Page Up, the highlight that
// a change by hand removes, a new chord, the board widening for a high voicing,
// and the menu item that hides and shows the strip.
#include <QTest>

#include "WindowFixture.h"
#include "forms/MyStrun.h"
#include "forms/SpeedButton.h"
#include "forms/VoicingStrip.h"

using velmora::ChordModeCode;
using velmora::ChordTypeCode;
using velmora::MutedFret;
using velmora::VoicingButton;
using velmora::testing::QuietSettings;
using velmora::testing::Window;

namespace {

// The strip shows a new list once the event that brought it is done.
void LetTheStripCatchUp() {
  QCoreApplication::processEvents();
}

QString Diagram(int k) {
  return QStringLiteral("Voicing%1").arg(k);
}

QList<int> BoardFrets(const Window& w) {
  QList<int> frets;
  for (int s = 1; s <= w.Board().StringCount; ++s) {
    frets << w.Board().StringFret[s];
  }
  return frets;
}

QList<int> VoicingFrets(const Window& w, std::size_t index) {
  const auto& v = w.Engine().Voicings().at(index);
  QList<int> frets;
  for (int s = 1; s <= v.StringCount; ++s) {
    frets << v.StringFret[s];
  }
  return frets;
}

// Which diagrams are checked, 1..6.
QList<int> Checked(const Window& w) {
  QList<int> checked;
  for (int k = 1; k <= 6; ++k) {
    if (w.Find<VoicingButton>(Diagram(k))->isChecked()) {
      checked << k;
    }
  }
  return checked;
}

void PressKey(const Window& w, Qt::Key key) {
  QTest::keyClick(w.form.get(), key);
}

}  // namespace

class WindowVoicings : public QObject {
  Q_OBJECT

 private slots:
  void theStripShowsTheFirstSixVoicingsOfTheChord();
  void aClickLaysTheVoicingOnTheBoardAndAnalysesIt();
  void aChangeByHandRemovesTheHighlight();
  void theArrowsPageThroughTheList();
  void pageDownAndPageUpLayTheNextAndThePreviousVoicing();
  void anotherChordStartsAgainAtTheProgramsFingering();
  void aHighVoicingWidensTheBoardUntilTheNextChord();
  void theMenuHidesAndShowsTheStrip();
  void theDeclaredControlsKeepTheirPlaces();
};

void WindowVoicings::theStripShowsTheFirstSixVoicingsOfTheChord() {
  Window w;
  LetTheStripCatchUp();
  const std::size_t count = w.Engine().Voicings().size();
  QCOMPARE(w.Text(QStringLiteral("VoicingsCount")), QStringLiteral("1–6 из %1").arg(count));
  QCOMPARE(w.Text(QStringLiteral("VoicingsLabel")), QStringLiteral("Варианты аппликатуры"));
  QVERIFY(!w.Find(QStringLiteral("VoicingsPrev"))->isEnabled());
  QVERIFY(w.Find(QStringLiteral("VoicingsNext"))->isEnabled());
  QCOMPARE(Checked(w), QList<int>{});
  // До major opens with x32010; the tooltip and the accessible name spell its frets.
  auto* first = w.Find<VoicingButton>(Diagram(1));
  QVERIFY(first->toolTip().startsWith(QStringLiteral("x32010\n")));
  QVERIFY(first->toolTip().contains(QStringLiteral("струна 6 не звучит")));
  QVERIFY(first->toolTip().contains(QStringLiteral("струна 5 — лад 3")));
  QVERIFY(first->toolTip().contains(QStringLiteral("струна 3 открытая")));
  QVERIFY(first->accessibleName().startsWith(QStringLiteral("Вариант 1: x32010, струна 6")));
  QCOMPARE(first->Fingering().frets[5], 3);
  QCOMPARE(first->Fingering().frets[6], velmora::diagram::kMuted);
  for (int k = 1; k <= 6; ++k) {
    QVERIFY(w.Find(Diagram(k))->isVisible());
  }
}

void WindowVoicings::aClickLaysTheVoicingOnTheBoardAndAnalysesIt() {
  velmora::Settings settings = QuietSettings();
  settings.AutoSound = true;
  Window w(settings);
  w.Click(QStringLiteral("ButFa"));
  LetTheStripCatchUp();
  QVERIFY(w.record->WaitForNoteOns(6, std::chrono::seconds(5)));
  w.record->Clear();
  w.Click(Diagram(1));  // 133211
  QCOMPARE(BoardFrets(w), (QList<int>{1, 1, 2, 3, 3, 1}));
  QCOMPARE(BoardFrets(w), VoicingFrets(w, 0));
  QCOMPARE(Checked(w), QList<int>{1});
  // The barre lies on fret I as after a click on it; the board's markers and note names follow.
  QCOMPARE(int{w.Board().BarreFret}, 1);
  QVERIFY(w.Fretboard().Barre()->isVisible());
  QCOMPARE(w.Fretboard().Barre()->x(), w.Fretboard().Geometry().MarkerLeft(1));
  QCOMPARE(w.Fretboard().Strun(5)->Perst->x(), w.Fretboard().Geometry().MarkerLeft(3));
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isHidden());
  // The six strings of the laid voicing sound.
  QVERIFY(w.record->WaitForNoteOns(6, std::chrono::seconds(5)));

  // C7 without its fifth: the mute button of string 6 is pressed, the analysis names Соль.
  w.Click(QStringLiteral("ButDo"));
  w.Click(QStringLiteral("ButSept"));
  LetTheStripCatchUp();
  w.Click(Diagram(1));  // x32310
  QCOMPARE(BoardFrets(w), (QList<int>{0, 1, 3, 2, 3, MutedFret}));
  QVERIFY(w.Fretboard().Strun(6)->Off->isChecked());
  QVERIFY(!w.Fretboard().Strun(5)->Off->isChecked());
  QVERIFY(w.Find(QStringLiteral("AbsentField"))->isVisible());
  QVERIFY(w.Text(QStringLiteral("AbsentField")).contains(QStringLiteral("Соль")));
}

void WindowVoicings::aChangeByHandRemovesTheHighlight() {
  const QStringList changes = {QStringLiteral("v1"), QStringLiteral("off2"),
                               QStringLiteral("Lab3")};
  for (const QString& change : changes) {
    Window w;
    LetTheStripCatchUp();
    w.Click(Diagram(3));
    QCOMPARE(Checked(w), QList<int>{3});
    w.Click(change);
    QVERIFY2(Checked(w).isEmpty(), qPrintable(change));
    QVERIFY(!w.Engine().LaidVoicing());
  }
}

void WindowVoicings::theArrowsPageThroughTheList() {
  Window w;
  LetTheStripCatchUp();
  const std::size_t count = w.Engine().Voicings().size();
  w.Click(QStringLiteral("VoicingsNext"));
  QCOMPARE(w.Text(QStringLiteral("VoicingsCount")), QStringLiteral("7–12 из %1").arg(count));
  QVERIFY(w.Find(QStringLiteral("VoicingsPrev"))->isEnabled());
  const QString seventh = QString::fromStdString(w.Engine().Voicings()[6].Shape());
  QVERIFY(w.Find(Diagram(1))->toolTip().startsWith(seventh + QStringLiteral("\n")));
  // Paging lays nothing; a click on the page lays that page's voicing.
  QVERIFY(!w.Engine().LaidVoicing());
  w.Click(Diagram(2));
  QCOMPARE(w.Engine().LaidVoicing(), std::optional<std::size_t>(7));
  QCOMPARE(BoardFrets(w), VoicingFrets(w, 7));
  w.Click(QStringLiteral("VoicingsPrev"));
  QCOMPARE(w.Text(QStringLiteral("VoicingsCount")), QStringLiteral("1–6 из %1").arg(count));
  QCOMPARE(Checked(w), QList<int>{});

  // The last page shows what is left and no arrow beyond it.
  const auto pages = static_cast<int>((count + 5) / 6);
  for (int p = 1; p < pages; ++p) {
    w.Click(QStringLiteral("VoicingsNext"));
  }
  const auto shown = static_cast<int>(count - static_cast<std::size_t>(pages - 1) * 6);
  QCOMPARE(w.Text(QStringLiteral("VoicingsCount")),
           QStringLiteral("%1–%2 из %2").arg((pages - 1) * 6 + 1).arg(count));
  QVERIFY(!w.Find(QStringLiteral("VoicingsNext"))->isEnabled());
  for (int k = 1; k <= 6; ++k) {
    QCOMPARE(w.Find(Diagram(k))->isVisible(), k <= shown);
  }
}

void WindowVoicings::pageDownAndPageUpLayTheNextAndThePreviousVoicing() {
  Window w;
  LetTheStripCatchUp();
  PressKey(w, Qt::Key_PageDown);
  QCOMPARE(w.Engine().LaidVoicing(), std::optional<std::size_t>(0));
  QCOMPARE(BoardFrets(w), (QList<int>{0, 1, 0, 2, 3, MutedFret}));
  QCOMPARE(Checked(w), QList<int>{1});
  for (int i = 0; i < 6; ++i) {
    PressKey(w, Qt::Key_PageDown);
  }
  // The seventh voicing: the strip turns to its page.
  QCOMPARE(w.Engine().LaidVoicing(), std::optional<std::size_t>(6));
  QCOMPARE(BoardFrets(w), VoicingFrets(w, 6));
  QVERIFY(w.Text(QStringLiteral("VoicingsCount")).startsWith(QStringLiteral("7–12 из")));
  QCOMPARE(Checked(w), QList<int>{1});
  PressKey(w, Qt::Key_PageUp);
  QCOMPARE(w.Engine().LaidVoicing(), std::optional<std::size_t>(5));
  QVERIFY(w.Text(QStringLiteral("VoicingsCount")).startsWith(QStringLiteral("1–6 из")));
  QCOMPARE(Checked(w), QList<int>{6});
}

void WindowVoicings::anotherChordStartsAgainAtTheProgramsFingering() {
  Window w;
  LetTheStripCatchUp();
  w.Click(QStringLiteral("VoicingsNext"));
  w.Click(Diagram(4));
  w.Click(QStringLiteral("ButRe"));
  // Ре major as the program places it, string by string from the lowest wanted fret.
  QCOMPARE(BoardFrets(w), (QList<int>{2, 3, 2, 0, 0, 2}));
  LetTheStripCatchUp();
  QVERIFY(w.Text(QStringLiteral("VoicingsCount")).startsWith(QStringLiteral("1–6 из")));
  QCOMPARE(Checked(w), QList<int>{});
  QVERIFY(w.Find(Diagram(1))->toolTip().startsWith(QStringLiteral("xx0232\n")));
  // Page Down starts again at the first voicing of the new chord.
  PressKey(w, Qt::Key_PageDown);
  QCOMPARE(BoardFrets(w), (QList<int>{2, 3, 2, 0, MutedFret, MutedFret}));
}

void WindowVoicings::aHighVoicingWidensTheBoardUntilTheNextChord() {
  Window w;
  LetTheStripCatchUp();
  const auto& list = w.Engine().Voicings();
  const auto high = std::find_if(list.begin(), list.end(), [](const velmora::Voicing& v) {
    return v.Shape() == "8,10,10,9,8,8";
  });
  QVERIFY(high != list.end());
  const auto index = static_cast<std::size_t>(high - list.begin());
  for (std::size_t p = 0; p < index / 6; ++p) {
    w.Click(QStringLiteral("VoicingsNext"));
  }
  w.Click(Diagram(static_cast<int>(index % 6) + 1));
  QCOMPARE(int{w.Board().FretCount}, 10);
  QVERIFY(w.Find(QStringLiteral("Lab10"))->isVisible());
  QVERIFY(w.Find(QStringLiteral("Bevel10"))->isVisible());
  QCOMPARE(int{w.Board().BarreFret}, 8);
  QCOMPARE(w.Fretboard().Strun(5)->Perst->x(), w.Fretboard().Geometry().MarkerLeft(10));
  QCOMPARE(int{w.form->CurrentSettings().FretCount}, 5);

  w.Click(QStringLiteral("ButMi"));
  QCOMPARE(int{w.Board().FretCount}, 5);
  QVERIFY(w.Find(QStringLiteral("Lab6"))->isHidden());
  QVERIFY(w.Find(QStringLiteral("Bevel5"))->isVisible());
}

void WindowVoicings::theMenuHidesAndShowsTheStrip() {
  Window w;
  LetTheStripCatchUp();
  QAction* item = w.Item(QStringLiteral("NShowVoicings"));
  QCOMPARE(QString(item->text()).remove(QLatin1Char('&')), QStringLiteral("Показывать варианты"));
  QVERIFY(item->isCheckable());
  QVERIFY(item->isChecked());
  QWidget* strip = w.Find(QStringLiteral("VoicingStrip"));
  const int tall = w.form->height();

  item->trigger();
  QVERIFY(!item->isChecked());
  QVERIFY(strip->isHidden());
  QVERIFY(w.form->height() < tall);
  QCOMPARE(w.form->CurrentSettings().ShowVoicings, false);
  // Page Down has nothing to lay while the strip is hidden.
  PressKey(w, Qt::Key_PageDown);
  QVERIFY(!w.Engine().LaidVoicing());

  // A chord chosen meanwhile is there when the strip comes back.
  w.Click(QStringLiteral("ButSol"));
  item->trigger();
  QVERIFY(item->isChecked());
  QVERIFY(strip->isVisible());
  QCOMPARE(w.form->height(), tall);
  QVERIFY(w.Find(Diagram(1))->toolTip().startsWith(QStringLiteral("320003\n")));
  QCOMPARE(w.form->CurrentSettings().ShowVoicings, true);
}

void WindowVoicings::theDeclaredControlsKeepTheirPlaces() {
  velmora::Settings settings = QuietSettings();
  settings.ShowVoicings = false;
  Window without(settings);
  Window with;
  for (const char* name : {"PanelDominant", "PanelMajMin", "Panel1", "PanelType", "Bevel0", "Lab1",
                           "SoundBtn", "CBSndOn", "AbsentField", "v1", "off6"}) {
    const QString n = QString::fromLatin1(name);
    QCOMPARE(with.Find(n)->geometry(), without.Find(n)->geometry());
  }
  QCOMPARE(with.form->width(), without.form->width());
}

QTEST_MAIN(WindowVoicings)
#include "tst_window_voicings.moc"
