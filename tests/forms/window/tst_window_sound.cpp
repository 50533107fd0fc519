// The sound button, its check box and the menu "Звук", and the MIDI messages
// that reach the output: a recording one here, or one that cannot be opened.
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "WindowFixture.h"
#include "sound/ShortMessage.h"

using velmora::MidiOp;
using velmora::MidiRecord;
using velmora::testing::QuietSettings;
using velmora::testing::Window;

class WindowSound : public QObject {
  Q_OBJECT

 private slots:
  void startOpensOncePlaysDoMajorWithTheVoice();
  void tonicClickPlaysProgramChangeThenNotes();
  void onDemandResetsAndStopsPlaying();
  void automaticAgainPlaysAtOnce();
  void itemsMatchingTheirSwitchDoNothing_data();
  void itemsMatchingTheirSwitchDoNothing();
  void mannerAndVoicePlayEvenOnDemand();
  void storedVoiceOtherThanNylonTicksSteel();
  void checkBoxIsASecondSwitch();
  void soundButtonPlays();
  void noOutputHidesTheSoundControls();
  void lateOpenKeepsTheControlsHidden();
  void closingStopsThePlaybackThenClosesTheOutput();
};

namespace {

constexpr auto kWait = std::chrono::seconds(5);

constexpr std::uint32_t ProgramChange(int program) {
  return velmora::PackShortMessage(0xC0, static_cast<std::uint8_t>(program), 0);
}

std::vector<std::uint32_t> Messages(const MidiRecord& record) {
  return record.Messages();
}

int CountOf(const MidiRecord& record, MidiOp op) {
  const auto calls = record.Calls();
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [op](const auto& c) { return c.op == op; }));
}

// Waits for `count` note-ons and gives their keys, in order.
std::vector<int> WaitForKeys(const MidiRecord& record, std::size_t count) {
  if (!record.WaitForNoteOns(count, kWait)) {
    return {};
  }
  return velmora::NoteOnKeys(record.Messages());
}

velmora::Settings Automatic() {
  return velmora::Settings{};
}

// До major on six strings, 0, 1, 0, 2, 3, 0, from the lowest string up.
const std::vector<int> kDoMajorKeys = {40, 48, 52, 55, 60, 64};

}  // namespace

void WindowSound::startOpensOncePlaysDoMajorWithTheVoice() {
  Window w(Automatic());
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 1);
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  const auto messages = Messages(*w.record);
  // Program 0 on every channel as the output opens, then the steel voice on channel 1.
  for (int c = 0; c < 16; ++c) {
    QCOMPARE(messages[c], velmora::PackShortMessage(static_cast<std::uint8_t>(0xC0 + c), 0, 0));
  }
  QCOMPARE(messages[16], ProgramChange(25));
  QVERIFY(velmora::IsNoteOn(messages[17]));
  QCOMPARE(velmora::Data2Of(messages[17]), std::uint8_t{100});
  QCOMPARE(w.Text(QStringLiteral("SoundBtn")), QStringLiteral("- Щипок"));
  QVERIFY(w.Find<QCheckBox>(QStringLiteral("CBSndOn"))->isChecked());
  QVERIFY(w.Item(QStringLiteral("N11AutoSnd"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("N12UserSnd"))->isChecked());
  QVERIFY(w.Item(QStringLiteral("N14Together"))->isChecked());
  QVERIFY(w.Item(QStringLiteral("NSteel"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("NNeylon"))->isChecked());
}

void WindowSound::tonicClickPlaysProgramChangeThenNotes() {
  Window w(Automatic());
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  w.form->Playback().WaitUntilSilent();
  w.record->Clear();
  w.Click(QStringLiteral("ButRe"));
  // Ре major: 2, 0, 0, 2, 3, 2 from string 6 down to string 1.
  QCOMPARE(WaitForKeys(*w.record, 6), (std::vector<int>{42, 45, 50, 57, 62, 66}));
  QCOMPARE(Messages(*w.record).front(), ProgramChange(25));
}

void WindowSound::onDemandResetsAndStopsPlaying() {
  Window w(Automatic());
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  w.form->Playback().WaitUntilSilent();
  w.record->Clear();
  w.Item(QStringLiteral("N12UserSnd"))->trigger();
  QCOMPARE(CountOf(*w.record, MidiOp::Reset), 1);
  QVERIFY(!w.Engine().AutoSound());
  QVERIFY(w.Item(QStringLiteral("N12UserSnd"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("N11AutoSnd"))->isChecked());
  QVERIFY(!w.Find<QCheckBox>(QStringLiteral("CBSndOn"))->isChecked());
  w.Click(QStringLiteral("ButMi"));
  QTest::qWait(50);
  QCOMPARE(velmora::NoteOnKeys(Messages(*w.record)).size(), std::size_t{0});
}

void WindowSound::automaticAgainPlaysAtOnce() {
  Window w;
  QCOMPARE(Messages(*w.record).size(), std::size_t{16});  // only the programs of the open
  w.record->Clear();
  w.Item(QStringLiteral("N11AutoSnd"))->trigger();
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  QVERIFY(w.Find<QCheckBox>(QStringLiteral("CBSndOn"))->isChecked());
  QVERIFY(w.Item(QStringLiteral("N11AutoSnd"))->isChecked());
}

void WindowSound::itemsMatchingTheirSwitchDoNothing_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("autoSound");
  QTest::newRow("automatic while automatic") << "N11AutoSnd" << true;
  QTest::newRow("on demand while on demand") << "N12UserSnd" << false;
  QTest::newRow("pluck while plucking") << "N14Together" << false;
  QTest::newRow("steel while steel") << "NSteel" << false;
}

void WindowSound::itemsMatchingTheirSwitchDoNothing() {
  QFETCH(QString, item);
  QFETCH(bool, autoSound);
  velmora::Settings s = QuietSettings();
  s.AutoSound = autoSound;
  Window w(s);
  if (autoSound) {
    QVERIFY(w.record->WaitForNoteOns(6, kWait));
    w.form->Playback().WaitUntilSilent();
  }
  w.record->Clear();
  QAction* action = w.Item(item);
  action->trigger();
  QTest::qWait(50);
  QCOMPARE(w.record->Calls().size(), std::size_t{0});
  QVERIFY2(action->isChecked(), "the tick stays");
}

void WindowSound::mannerAndVoicePlayEvenOnDemand() {
  Window w;
  w.record->Clear();
  w.Item(QStringLiteral("N15Pereb"))->trigger();
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  QCOMPARE(w.Text(QStringLiteral("SoundBtn")), QStringLiteral("- Перебор"));
  QVERIFY(w.Item(QStringLiteral("N15Pereb"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("N14Together"))->isChecked());
  w.form->Playback().WaitUntilSilent();

  w.record->Clear();
  w.Item(QStringLiteral("NNeylon"))->trigger();
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  QCOMPARE(Messages(*w.record).front(), ProgramChange(24));
  QVERIFY(w.Item(QStringLiteral("NNeylon"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("NSteel"))->isChecked());
  QVERIFY(!w.Engine().AutoSound());
}

void WindowSound::storedVoiceOtherThanNylonTicksSteel() {
  velmora::Settings s = QuietSettings();
  s.VoiceProgram = 30;
  Window w(s);
  QVERIFY(w.Item(QStringLiteral("NSteel"))->isChecked());
  QVERIFY(!w.Item(QStringLiteral("NNeylon"))->isChecked());
  w.record->Clear();
  w.Item(QStringLiteral("NSteel"))->trigger();
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  QCOMPARE(Messages(*w.record).front(), ProgramChange(25));
}

void WindowSound::checkBoxIsASecondSwitch() {
  Window w(Automatic());
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  w.form->Playback().WaitUntilSilent();
  w.record->Clear();
  w.Click(QStringLiteral("CBSndOn"));
  QVERIFY(!w.Engine().AutoSound());
  QVERIFY(w.Item(QStringLiteral("N12UserSnd"))->isChecked());
  QCOMPARE(CountOf(*w.record, MidiOp::Reset), 1);
  w.record->Clear();
  w.Click(QStringLiteral("CBSndOn"));
  QVERIFY(w.Engine().AutoSound());
  QVERIFY(w.Item(QStringLiteral("N11AutoSnd"))->isChecked());
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
}

void WindowSound::soundButtonPlays() {
  Window w;
  w.record->Clear();
  w.Click(QStringLiteral("SoundBtn"));
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  QCOMPARE(Messages(*w.record).front(), ProgramChange(25));
}

void WindowSound::noOutputHidesTheSoundControls() {
  Window w(QuietSettings(), false);
  // Each of the seven string rows tried to open the output.
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 7);
  QVERIFY(w.Find(QStringLiteral("SoundBtn"))->isHidden());
  QVERIFY(w.Find(QStringLiteral("CBSndOn"))->isHidden());
  QVERIFY(!w.Find<QMenu>(QStringLiteral("N9"))->menuAction()->isEnabled());
  // Everything else works.
  w.Click(QStringLiteral("ButRe"));
  QCOMPARE(w.Text(QStringLiteral("FieldNota")), QStringLiteral("D"));
  w.Click(QStringLiteral("Lab2"));
  QCOMPARE(int{w.Board().BarreFret}, 2);
  w.Item(QStringLiteral("N10Seven"))->trigger();
  QCOMPARE(w.form->windowTitle(), QStringLiteral("Velmora - семиструнная"));
}

void WindowSound::lateOpenKeepsTheControlsHidden() {
  velmora::Settings s;  // automatic sound: every change tries to play
  Window w(s, false);
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 8);  // seven rows, then the first chord
  w.record->ScriptResult(MidiOp::Open, 0);
  w.Click(QStringLiteral("ButDo"));
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  QCOMPARE(w.Text(QStringLiteral("SoundBtn")), QStringLiteral("- Щипок"));
  QVERIFY(w.Find(QStringLiteral("SoundBtn"))->isHidden());
  QVERIFY(w.Find(QStringLiteral("CBSndOn"))->isHidden());
  QVERIFY(!w.Find<QMenu>(QStringLiteral("N9"))->menuAction()->isEnabled());
}

void WindowSound::closingStopsThePlaybackThenClosesTheOutput() {
  Window w(Automatic());
  w.form->close();
  const auto calls = w.record->Calls();
  QVERIFY(!calls.empty());
  QCOMPARE(calls.back().op, MidiOp::Close);
  QVERIFY(!w.form->Midi().MidiOpened());
}

QTEST_MAIN(WindowSound)
#include "tst_window_sound.moc"
