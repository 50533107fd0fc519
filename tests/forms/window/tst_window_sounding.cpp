// The line that names what the board plays, under the chord symbol: renewed after
// every change of the board, dark red where it parts from the chosen chord, the
// other names in its tooltip.
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

#include "WindowFixture.h"

using velmora::testing::Window;

class WindowSounding : public QObject {
  Q_OBJECT

 private slots:
  void followsEveryChangeOfTheBoard();
  void followsAVoicingChosenFromTheStrip();
  void tooltipListsTheOtherNames();
  void lettersFollowTheChoiceForSi();
  void aLongTextIsCutShortAndStandsWholeInTheTooltip();
  void coversNoDeclaredControl();
  void picture_data();
  void picture();
};

namespace {

QLabel* Sounding(const Window& w) {
  return w.Find<QLabel>(QStringLiteral("FieldSounding"));
}

// What a person reads in the label.
QString Shown(const Window& w) {
  return QTextDocumentFragment::fromHtml(Sounding(w)->text()).toPlainText();
}

// The part drawn in dark red; empty when the label agrees with the chosen chord.
QString DarkRed(const Window& w) {
  static const QRegularExpression span(QStringLiteral("<span style=\"color:#8b0000\">(.*)</span>"));
  const auto match = span.match(Sounding(w)->text());
  return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText()
                          : QString();
}

}  // namespace

void WindowSounding::followsEveryChangeOfTheBoard() {
  Window w;
  // До major's first fingering sounds the open sixth string: Ми in the bass.
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C/E"));
  QCOMPARE(DarkRed(w), QStringLiteral("/E"));

  w.Click(QStringLiteral("v6"));  // Ми to Соль
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C/G"));
  QCOMPARE(DarkRed(w), QStringLiteral("/G"));

  w.Click(QStringLiteral("off6"));
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C"));
  QCOMPARE(DarkRed(w), QString());

  w.Click(QStringLiteral("off3"));  // x32x10: До and Ми alone are no chord
  QCOMPARE(Shown(w), QStringLiteral("Звучит: До Ми"));
  QCOMPARE(DarkRed(w), QStringLiteral("До Ми"));

  w.Click(QStringLiteral("Lab3"));  // the barre recomputes: 335553
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C/G"));

  // A chord whose first fingering lacks its root: До major seventh plays Ми minor.
  w.Click(QStringLiteral("But7"));
  QCOMPARE(Shown(w), QStringLiteral("Звучит: Em"));
  QCOMPARE(DarkRed(w), QStringLiteral("Em"));

  // A barre where no string finds a note of До# major mutes every string.
  w.Click(QStringLiteral("ButDoD"));
  w.Click(QStringLiteral("ButSimpl"));
  w.Click(QStringLiteral("Lab5"));
  QCOMPARE(w.Board().SoundingCount(), 0);
  QCOMPARE(Shown(w), QString());
  QCOMPARE(Sounding(w)->toolTip(), QString());
}

void WindowSounding::followsAVoicingChosenFromTheStrip() {
  Window w;
  QTest::qWait(0);  // the strip shows a new list once the click that brought it is done
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C/E"));
  w.Click(QStringLiteral("Voicing1"));  // x32010
  QCOMPARE(w.Engine().LaidVoicing(), std::optional<std::size_t>(0));
  QCOMPARE(Shown(w), QStringLiteral("Звучит: C"));
  QCOMPARE(DarkRed(w), QString());
  for (const char* diagram : {"Voicing2", "Voicing5"}) {
    w.Click(QString::fromLatin1(diagram));
    const auto& laid = w.Engine().Voicings()[*w.Engine().LaidVoicing()];
    const auto names = velmora::NameChord(velmora::SoundingNotes(laid.StringCount, laid.StringFret),
                                          w.Engine().Selection());
    QVERIFY(!names.empty());
    QCOMPARE(Shown(w), QStringLiteral("Звучит: ") + QString::fromStdString(velmora::ChordNameSymbol(
                                                        names.front(), velmora::SiLetter::H)));
  }
}

void WindowSounding::tooltipListsTheOtherNames() {
  Window w;
  w.Click(QStringLiteral("ButLa"));
  w.Click(QStringLiteral("ButMin"));
  w.Click(QStringLiteral("ButSept"));
  QCOMPARE(Shown(w), QStringLiteral("Звучит: Am7/E"));
  QCOMPARE(Sounding(w)->toolTip(), QStringLiteral("Другие названия: C6/E"));
  w.Click(QStringLiteral("off6"));
  QCOMPARE(Shown(w), QStringLiteral("Звучит: Am7"));
  QCOMPARE(Sounding(w)->toolTip(), QStringLiteral("Другие названия: C6/A, C/A"));
}

void WindowSounding::lettersFollowTheChoiceForSi() {
  Window w;
  w.Click(QStringLiteral("ButSi"));
  w.Click(QStringLiteral("off6"));
  QVERIFY2(Shown(w).startsWith(QStringLiteral("Звучит: H")), qPrintable(Shown(w)));
  w.Item(QStringLiteral("B1"))->trigger();
  QVERIFY2(Shown(w).startsWith(QStringLiteral("Звучит: B")), qPrintable(Shown(w)));
}

void WindowSounding::aLongTextIsCutShortAndStandsWholeInTheTooltip() {
  Window w;
  // Соль# major ninth, its strings clicked on until four of its notes fit no chord.
  for (const char* name : {"ButSolD", "But9", "v6", "v5", "v4", "v3", "v2", "v1", "v6", "v5"}) {
    w.Click(QString::fromLatin1(name));
  }
  QVERIFY(w.Engine().CurrentVerdict().soundingNames.empty());
  const QString whole = QStringLiteral("Звучит: ") +
                        QString::fromUtf8(velmora::NoteNames(w.Engine().CurrentVerdict().sounding));
  QVERIFY2(Shown(w).endsWith(QChar(0x2026)), qPrintable(Shown(w)));
  QVERIFY(whole.startsWith(Shown(w).chopped(1)));
  QVERIFY(Sounding(w)->sizeHint().width() <= Sounding(w)->width());
  QCOMPARE(Sounding(w)->toolTip(), whole);
}

void WindowSounding::coversNoDeclaredControl() {
  Window w;
  const QRect label = Sounding(w)->geometry();
  for (const char* name : {"Panel1", "PanelMajMin", "PanelType", "Label02", "Bevel0", "v1", "v6",
                           "z6", "off6", "nota6"}) {
    const QWidget* other = w.Find(QString::fromLatin1(name));
    const QRect rect(other->mapTo(Sounding(w)->parentWidget(), QPoint(0, 0)), other->size());
    QVERIFY2(!label.intersects(rect), name);
  }
}

void WindowSounding::picture_data() {
  QTest::addColumn<QString>("clicks");
  QTest::newRow("sounding-inversion") << "";
  QTest::newRow("sounding-other-chord") << "But7";
  QTest::newRow("sounding-note-names") << "off6 off3";
  QTest::newRow("sounding-voicing") << "Voicing3";
}

// Pictures for a person to look at: the label beside the symbol it is read against.
void WindowSounding::picture() {
  QFETCH(QString, clicks);
  Window w;
  QTest::qWait(0);
  for (const QString& name : clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    w.Click(name);
  }
  QDir().mkpath(QStringLiteral(PICTURE_DIR));
  QTest::qWait(50);
  QVERIFY(w.form->grab().toImage().save(
      QStringLiteral(PICTURE_DIR "/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

QTEST_MAIN(WindowSounding)
#include "tst_window_sounding.moc"
