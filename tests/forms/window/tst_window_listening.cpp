// The tuner window and the chord check in the real main window, listening to a private sound
// server's null sink monitor that the test plays rendered guitars into, as a microphone would
// hear them; and the greyed controls when there is nothing to listen to.
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

#include "WindowFixture.h"
#include "forms/ChordCheckControls.h"
#include "forms/Listening.h"
#include "forms/TunerWindow.h"
#include "tests/support/ListenSignals.h"
#include "tests/support/NullSinkPlayer.h"
#include "tests/support/PrivatePulseServer.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Generous: the machine may be busy with other builds, and the waits end as soon as they can.
constexpr int kWaitMs = 60000;
constexpr int kNylon = 24;

// Until the window's listening has asked the server what there is.
bool WaitForAvailability(Window& w) {
  Listening& listening = w.form->Listening().Listen();
  return QTest::qWaitFor(
      [&listening] { return listening.Available() || !listening.Reason().startsWith("Поиск"); },
      kWaitMs);
}

QString PicturePath(const QString& name) {
  return QStringLiteral(PICTURE_DIR "/%1.png").arg(name);
}

}  // namespace

class TestWindowListening : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QDir().mkpath(QStringLiteral(PICTURE_DIR));
    dir_ = QDir::temp().filePath(
        QStringLiteral("velmora-listening-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir_);
    server_ = std::make_unique<PrivatePulseServer>(dir_.toStdString());
    if (!server_->Started()) {
      QSKIP("no PulseAudio server could be started here");
    }
    qputenv("PULSE_SERVER", server_->Address().c_str());
    renderer_ = std::make_unique<NoteRenderer>();
    QVERIFY2(renderer_->Valid(), "no General MIDI SoundFont");
  }

  void cleanupTestCase() {
    server_.reset();
    QDir(dir_).removeRecursively();
  }

  // The server has no microphone, only the monitor of its sink: the check is greyed and says
  // why; the sound and everything else work on.
  void noInputGreysTheCheckAlone() {
    Window w;
    QVERIFY(WaitForAvailability(w));
    auto* check = w.Find<QToolButton>(QStringLiteral("CheckChord"));
    QVERIFY(!check->isEnabled());
    QVERIFY(check->toolTip().contains(QStringLiteral("Нет источника звука")));
    QVERIFY(!w.Item(QStringLiteral("NCheckChord"))->isEnabled());
    QVERIFY(w.Item(QStringLiteral("NTuner"))->isEnabled());
    QVERIFY(w.Find(QStringLiteral("SoundBtn"))->isEnabled());
    QVERIFY(!check->geometry().intersects(w.Find(QStringLiteral("SoundBtn"))->geometry()));
    QVERIFY(!check->geometry().intersects(w.Find(QStringLiteral("CBSndOn"))->geometry()));
    QVERIFY(!check->geometry().intersects(w.Find(QStringLiteral("PanelType"))->geometry()));
    w.Click(QStringLiteral("ButRe"));
    QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("D"));
  }

  void noServerIsTheReason() {
    const QByteArray kept = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/velmora");
    Window w;
    qputenv("PULSE_SERVER", kept);
    QVERIFY(WaitForAvailability(w));
    auto* check = w.Find<QToolButton>(QStringLiteral("CheckChord"));
    QVERIFY(!check->isEnabled());
    QVERIFY(check->toolTip().contains(QStringLiteral("Звуковой сервер не отвечает")));
  }

  // The A string plucked 12 cents sharp: the tuner names string 5 and A2, the deviation on the
  // sharp side; the string's button plays its reference tone.
  void tunerNamesTheStringAndItsDeviation() {
    Window w;
    QVERIFY(WaitForAvailability(w));
    w.Item(QStringLiteral("NTuner"))->trigger();
    TunerWindow& tuner = w.form->Listening().Tuner();
    QVERIFY(QTest::qWaitForWindowExposed(&tuner));
    auto* source = tuner.findChild<QComboBox*>(QStringLiteral("TunerSource"));
    QCOMPARE(source->count(), 1);
    QCOMPARE(source->itemData(0).toString(), QStringLiteral("null.monitor"));
    w.form->Listening().Listen().ChooseSource("null.monitor");

    NullSinkPlayer player(server_->Address(), Pluck(*renderer_, kNylon, 45, 12.0, 0.2, 2.5));
    // However late a busy machine lets the readings through, the string, the note and the sharp
    // side come together while the note rings.
    auto* note = tuner.findChild<QLabel*>(QStringLiteral("TunerNote"));
    auto* cents = tuner.findChild<QLabel*>(QStringLiteral("TunerCents"));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   return tuner.TunedString() == 5 && note->text() == QStringLiteral("A2") &&
                          cents->text().startsWith('+');
                 },
                 kWaitMs),
             qPrintable(note->text() + QStringLiteral(" ") + cents->text()));
    QVERIFY(tuner.findChild<QLabel*>(QStringLiteral("TunerString"))
                ->text()
                .startsWith(QStringLiteral("Струна 5")));
    QVERIFY(tuner.findChild<QPushButton*>(QStringLiteral("TunerString7"))->isHidden());
    QCOMPARE(tuner.findChild<QPushButton*>(QStringLiteral("TunerString2"))->text(),
             QStringLiteral("H"));
    QVERIFY(tuner.grab().toImage().save(PicturePath(QStringLiteral("tuner"))));
    player.Wait();
    QVERIFY2(player.Error().empty(), player.Error().c_str());

    w.record->Clear();
    QTest::mouseClick(tuner.findChild<QPushButton*>(QStringLiteral("TunerString6")),
                      Qt::LeftButton);
    QVERIFY(w.record->WaitForNoteOns(1, std::chrono::milliseconds(kWaitMs)));
    QCOMPARE(NoteOnKeys(w.record->Messages()), std::vector<int>{40});
    tuner.close();
  }

  // До major with string 2 a fret too high: the check names string 2, marks it red and the
  // others green; the right fingering is all green.
  void chordCheckHearsTheWrongString() {
    Window w;
    QVERIFY(WaitForAvailability(w));
    w.form->Listening().Listen().ChooseSource("null.monitor");
    auto* check = w.Find<QToolButton>(QStringLiteral("CheckChord"));
    QVERIFY(QTest::qWaitFor([check] { return check->isEnabled(); }, kWaitMs));
    const PerString<std::uint8_t> board = w.Board().StringFret;
    QCOMPARE(board[2], std::uint8_t{1});

    PerString<std::uint8_t> played = board;
    played[2] = 2;
    w.Click(QStringLiteral("CheckChord"));
    QCOMPARE(check->text(), QStringLiteral("Слушаю…"));
    {
      NullSinkPlayer player(server_->Address(),
                            Strum(*renderer_, kNylon, 6, played, 0.3, 0.012, 1.5));
      QVERIFY(
          QTest::qWaitFor([check] { return check->text() != QStringLiteral("Слушаю…"); }, kWaitMs));
    }
    const QString verdict = w.Text(QStringLiteral("CheckVerdict"));
    QVERIFY2(verdict.startsWith(QStringLiteral("Струна 2")), qPrintable(verdict));
    QVERIFY(w.Find(QStringLiteral("check2"))->isVisible());
    QVERIFY(w.Find(QStringLiteral("check2"))->styleSheet().contains(QStringLiteral("#dc0000")));
    for (int s = 1; s <= 6; ++s) {
      if (s != 2) {
        QVERIFY2(w.Find(QStringLiteral("check%1").arg(s))->styleSheet().contains("#00aa00"),
                 qPrintable(QStringLiteral("string %1: ").arg(s) + verdict));
      }
    }
    QVERIFY(w.form->grab().toImage().save(PicturePath(QStringLiteral("check-wrong"))));

    w.Click(QStringLiteral("CheckChord"));
    {
      NullSinkPlayer player(server_->Address(),
                            Strum(*renderer_, kNylon, 6, board, 0.3, 0.012, 1.5));
      QVERIFY(
          QTest::qWaitFor([check] { return check->text() != QStringLiteral("Слушаю…"); }, kWaitMs));
    }
    QCOMPARE(w.Text(QStringLiteral("CheckVerdict")), QStringLiteral("Все струны звучат верно"));
    for (int s = 1; s <= 6; ++s) {
      QVERIFY(w.Find(QStringLiteral("check%1").arg(s))
                  ->styleSheet()
                  .contains(QStringLiteral("#00aa00")));
    }
    QVERIFY(w.form->grab().toImage().save(PicturePath(QStringLiteral("check-right"))));
  }

 private:
  QString dir_;
  std::unique_ptr<PrivatePulseServer> server_;
  std::unique_ptr<NoteRenderer> renderer_;
};

QTEST_MAIN(TestWindowListening)
#include "tst_window_listening.moc"
