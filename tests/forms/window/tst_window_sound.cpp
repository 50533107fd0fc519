// The sound button, its check box and the menu "Звук", and the MIDI messages
// that reach the output: a recording one here, or one that cannot be opened.
#include <QCheckBox>
#include <QLabel>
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
  void lateOpenBringsTheControlsBack();
  void closingStopsThePlaybackThenClosesTheOutput();
  void openThatHangsNeverHoldsUpTheWindow();
  void closeThatHangsEndsAtTheDeadline();
  void lostOutputSilencesTheControlsUntilItOpensAgain();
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
  // One attempt, once the window is shown; no chord asks for another.
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 1);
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

// A later chord opens the output, and with the sound the controls come back: they say
// whether there is sound, all the way through the run.
void WindowSound::lateOpenBringsTheControlsBack() {
  velmora::Settings s;  // automatic sound: every change tries to play
  velmora::SoundSessionOptions retryAtOnce;
  retryAtOnce.firstRetryDelay = std::chrono::milliseconds{0};
  Window w(s, false, retryAtOnce);
  // До major was asked for while the one attempt at start was under way.
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 1);
  QVERIFY(w.Find(QStringLiteral("SoundBtn"))->isHidden());
  w.record->ScriptResult(MidiOp::Open, 0);
  w.Click(QStringLiteral("ButDo"));
  QTRY_COMPARE(w.form->Sound().State(), velmora::SoundState::Playing);
  QCOMPARE(WaitForKeys(*w.record, 6), kDoMajorKeys);
  QCOMPARE(CountOf(*w.record, MidiOp::Open), 2);
  QCOMPARE(w.Text(QStringLiteral("SoundBtn")), QStringLiteral("- Щипок"));
  QVERIFY(!w.Find(QStringLiteral("SoundBtn"))->isHidden());
  QVERIFY(!w.Find(QStringLiteral("CBSndOn"))->isHidden());
  QVERIFY(w.Find<QMenu>(QStringLiteral("N9"))->menuAction()->isEnabled());
}

void WindowSound::closingStopsThePlaybackThenClosesTheOutput() {
  Window w(Automatic());
  w.form->close();
  const auto calls = w.record->Calls();
  QVERIFY(!calls.empty());
  QCOMPARE(calls.back().op, MidiOp::Close);
  QVERIFY(!w.form->Midi().MidiOpened());
}

// An output whose open does not return (a sound server that takes the connection and never
// answers, a SoundFont that takes seconds to read): the window shows and works all the same,
// and of the chords asked for meanwhile only the latest plays once the output is ready.
void WindowSound::openThatHangsNeverHoldsUpTheWindow() {
  auto record = std::make_shared<MidiRecord>();
  record->Hold(MidiOp::Open);
  velmora::TForm1 form(std::make_unique<velmora::RecordingOutput>(record), Automatic());
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_COMPARE(record->HeldCalls(MidiOp::Open), 1);
  QVERIFY2(record->Calls().empty(), "the open returned before the window was shown");
  QCOMPARE(form.Sound().State(), velmora::SoundState::Opening);
  QVERIFY(!form.findChild<QWidget*>(QStringLiteral("SoundBtn"))->isHidden());
  QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("ButRe")), Qt::LeftButton);
  QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("ButMi")), Qt::LeftButton);
  QCOMPARE(form.findChild<QLabel*>(QStringLiteral("FieldNota"))->text(), QStringLiteral("E"));

  record->LetGo(MidiOp::Open);
  QTRY_COMPARE(form.Sound().State(), velmora::SoundState::Playing);
  // Ми major, 0 2 2 1 0 0: До major and Ре major were replaced before they could sound.
  QCOMPARE(WaitForKeys(*record, 6), (std::vector<int>{40, 47, 52, 56, 59, 64}));
  form.Playback().WaitUntilSilent();
  QCOMPARE(velmora::NoteOnKeys(record->Messages()).size(), std::size_t{6});
  QCOMPARE(CountOf(*record, MidiOp::Open), 1);
}

// An output whose close does not return: the settings are stored first, and the close gives
// up at its deadline instead of freezing the window.
void WindowSound::closeThatHangsEndsAtTheDeadline() {
  Window w(Automatic());
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  bool stored = false;
  connect(w.form.get(), &velmora::TForm1::FormClosing, this, [&stored] { stored = true; });
  w.record->Hold(MidiOp::Close);
  w.form->close();
  QVERIFY(stored);
  QVERIFY(w.form->Sound().Abandoned());
  QCOMPARE(w.record->HeldCalls(MidiOp::Close), 1);
  // The session's thread, left behind, ends once the close returns.
  w.record->LetGo(MidiOp::Close);
  QVERIFY(w.record->WaitFor(
      [](const auto& calls) { return !calls.empty() && calls.back().op == MidiOp::Close; }, kWait));
}

// The sound server goes away: the controls say there is no sound, the next chord opens the
// output again and plays, and the controls come back.
void WindowSound::lostOutputSilencesTheControlsUntilItOpensAgain() {
  Window w(Automatic());
  QVERIFY(w.record->WaitForNoteOns(6, kWait));
  w.form->Playback().WaitUntilSilent();
  w.record->LoseOutput();
  QTRY_COMPARE(w.form->Sound().State(), velmora::SoundState::Silent);
  QVERIFY(w.Find(QStringLiteral("SoundBtn"))->isHidden());
  QVERIFY(w.Find(QStringLiteral("CBSndOn"))->isHidden());
  QVERIFY(!w.Find<QMenu>(QStringLiteral("N9"))->menuAction()->isEnabled());
  w.record->Clear();
  w.Click(QStringLiteral("ButRe"));
  QTRY_COMPARE(w.form->Sound().State(), velmora::SoundState::Playing);
  QCOMPARE(WaitForKeys(*w.record, 6), (std::vector<int>{42, 45, 50, 57, 62, 66}));
  const auto calls = w.record->Calls();
  QCOMPARE(calls.at(0).op, MidiOp::Close);
  QCOMPARE(calls.at(1).op, MidiOp::Open);
  QVERIFY(!w.Find(QStringLiteral("SoundBtn"))->isHidden());
  QVERIFY(w.Find<QMenu>(QStringLiteral("N9"))->menuAction()->isEnabled());
}

QTEST_MAIN(WindowSound)
#include "tst_window_sound.moc"
