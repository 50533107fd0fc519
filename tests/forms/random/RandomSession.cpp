/*
 * Drives the main window with simulated clicks and menu choices, and checks after each step that
 * window, sound and settings still agree. The constructor stores the starting settings and builds
 * the application over a recording output; Start must come next, then any number of Perform calls,
 * and Finish last, because it destroys the application. Click, DoubleClick and ChooseItem share
 * one pattern: bring the MIDI count up to date, observe the state, act, compare, and end in a
 * general check. An empty result means the rules held; otherwise the first broken rule is
 * returned. midi_ remembers how far the record has been read, so later checks see only new calls.
 */
#include "RandomSession.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "controls/EditNumQX.h"
#include "forms/Fretboard.h"
#include "forms/MyShape.h"
#include "forms/SpeedButton.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "forms/UnitGrif.h"
#include "forms/VelmoraApp.h"
#include "settings/SettingsRegistry.h"
#include "sound/PlaySequence.h"
#include "sound/testing/RecordingOutput.h"

namespace velmora::random_use {

namespace {

std::optional<Failure> Fail(std::string check, std::string detail) {
  return Failure{std::move(check), std::move(detail)};
}

std::filesystem::path RootOf(const QTemporaryDir& dir) {
  return {dir.path().toStdString()};
}

// A missing Tag property also reads as 0, so it cannot be told from a tag that is really 0.
int TagOf(const QObject* object) {
  return object->property("Tag").toInt();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// start_ is what Start compares the window with, while stored_ supplies the fretboard values that
// CheckStoredSettings expects on disk.
Session::Session(const Settings& start) : start_(start), stored_(start) {
  const std::filesystem::path root = RootOf(configRoot_);
  {
    // The block ends this registry's life before the application gets its own on the same
    // directory.
    SettingsRegistry registry(root);
    const SaveResult fretboard = SaveFretboardSettings(
        registry, start, start.FirstFretOnLeft ? kFirstFretLeftIndex : kFirstFretRightIndex);
    const SaveResult rest = SaveFormCloseSettings(registry, start);
    // A constructor cannot return a Failure, and without these settings on disk every later
    // comparison would be meaningless, so the run stops here.
    if (!fretboard.ok || !rest.ok) {
      qFatal("cannot write the starting settings: %s%s", fretboard.message.c_str(),
             rest.message.c_str());
    }
  }
  // The session keeps its own share of the record, so Finish can still read it after the
  // application and its output are gone.
  record_ = std::make_shared<MidiRecord>();
  app_ = std::make_unique<VelmoraApp>(std::make_unique<SettingsRegistry>(root),
                                      std::make_unique<RecordingOutput>(record_));
  // Messages are collected instead of shown; CheckAll and Finish treat even one as a failure.
  app_->SetMessagePresenter([this](const QString& text) { messages_.push_back(text); });
  app_->Form3().SetUrlOpener([this](const QUrl& url) {
    opened_.push_back(url);
    return true;
  });
  // The index is built once, so objects created later are not found through it. Its pointers
  // belong to the window and are of no use after Finish has destroyed the application.
  for (QObject* object : app_->Form1().findChildren<QObject*>()) {
    if (!object->objectName().isEmpty()) {
      named_.emplace(object->objectName().toStdString(), object);
    }
  }
  controls_ = std::make_unique<WindowControls>(app_->Form1());
}

// After a complete Finish app_ is empty. A run that stopped earlier still owns the application,
// and its playback is shut down here before the members are destroyed.
Session::~Session() {
  if (app_) {
    app_->Form1().Playback().Shutdown();
  }
}

const TForm1& Session::Form() const {
  return app_->Form1();
}

QObject* Session::Named(const std::string& name) const {
  const auto found = named_.find(name);
  if (found == named_.end()) {
    qFatal("the main window has nothing named %s", name.c_str());
  }
  return found->second;
}

// An object that is no widget, such as a menu action, counts as not shown. A widget inside a
// hidden parent is not visible either.
bool Session::Shown(const std::string& name) const {
  const auto* w = qobject_cast<const QWidget*>(Named(name));
  return w != nullptr && w->isVisible();
}

// An enabled item in a disabled menu is out of a user's reach, so the parent menu is asked as
// well. An item whose parent is no menu is judged by its own state alone.
bool Session::Reachable(const QAction* item) const {
  if (!item->isEnabled() || !item->isVisible()) {
    return false;
  }
  const auto* menu = qobject_cast<const QMenu*>(item->parent());
  return menu == nullptr || (menu->isEnabled() && menu->menuAction()->isEnabled());
}

// --- Start and end ----------------------------------------------------------------------

std::optional<Failure> Session::Start() {
  TForm1& form = app_->Form1();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    return Fail("start", "the main window was never shown");
  }
  // The output opens on a thread of its own once the window shows; a user's first action
  // comes after that.
  if (!QTest::qWaitFor([&form] { return form.Sound().State() != SoundState::Opening; })) {
    return Fail("start", "the sound output never finished opening");
  }
  // The sixteen program changes of the output's opening start no playback.
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  // This is the count CheckAll starts from. Without it the opening's program changes would look
  // like a playback, and a fingering would be demanded before one was played.
  playbacksSeen_ = midi_.ProgramChangesSeen();
  if (!(app_->LoadedSettings() == start_) || !(form.CurrentSettings() == start_)) {
    return Fail("start", "the window does not hold the stored settings: " +
                             DescribeSettings(form.CurrentSettings()));
  }
  TFormGrif& grif = app_->FormGrif();
  // Index 0 means that the first box is checked, which the comparison below pairs with the first
  // fret on the left and the first string on top.
  dialogLeftRight_ =
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox0"))->isChecked() ? 0 : 1;
  dialogUpDown_ = grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox0"))->isChecked() ? 0 : 1;
  dialogCount_ = grif.findChild<TEditNumQX*>(QStringLiteral("EditCount"))->EditBox()->text();
  // The count is compared as text: for 12 frets the field must read exactly 12, and 012 would
  // fail.
  if (dialogLeftRight_ != (start_.FirstFretOnLeft ? 0 : 1) ||
      dialogUpDown_ != (start_.FirstStringOnTop ? 0 : 1) ||
      dialogCount_ != QString::number(start_.FretCount)) {
    return Fail("start", "the fretboard dialog does not show the stored settings");
  }
  return CheckAll();
}

std::optional<Failure> Session::Finish() {
  finished_ = true;
  TForm1& form = app_->Form1();
  form.close();
  if (form.isVisible()) {
    return Fail("close", "the main window is still shown");
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  // Tested while the application still exists, so that it is the closing of the window, not the
  // later destruction, that must have closed the output.
  if (!midi_.Closed()) {
    return Fail("close", "the MIDI output was not closed");
  }
  if (!messages_.empty()) {
    return Fail("close", "the program said: " + ToStd(messages_.front()));
  }
  // Has to run before app_ is reset, because it reads the current settings from the window.
  if (auto f = CheckStoredSettings()) {
    return f;
  }
  app_.reset();
  // The window is gone: any send now would have come after the close.
  return midi_.CheckNew(*record_);
}

std::optional<Failure> Session::CheckStoredSettings() {
  // The window supplies all expected values except the three fretboard ones, which are saved
  // separately and may differ from what is on screen. If stored_ has 12 frets and the window now
  // shows 15, 12 is expected.
  Settings expected = Form().CurrentSettings();
  expected.FirstFretOnLeft = stored_.FirstFretOnLeft;
  expected.FirstStringOnTop = stored_.FirstStringOnTop;
  expected.FretCount = stored_.FretCount;
  SettingsRegistry registry(RootOf(configRoot_));
  Settings loaded;
  LoadSettings(registry, loaded);
  if (!(loaded == expected)) {
    return Fail("stored settings", "stored: " + DescribeSettings(loaded) +
                                       "; expected: " + DescribeSettings(expected));
  }
  return std::nullopt;
}

std::optional<Failure> Session::CheckAll() {
  // The record is read first, since the playback count below comes from it. If several playbacks
  // began since the last check, only the latest sequence is compared.
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  if (midi_.ProgramChangesSeen() != playbacksSeen_) {
    playbacksSeen_ = midi_.ProgramChangesSeen();
    if (auto f = CheckPlayedFingering()) {
      return f;
    }
  }
  if (!messages_.empty()) {
    return Fail("message", "the program said: " + ToStd(messages_.front()));
  }
  return CheckWindow(*controls_);
}

std::optional<Failure> Session::CheckPlayedFingering() {
  // Standard E tuning and open G, lowest string last, as MIDI keys of the open strings.
  static constexpr PerString<int> kSixOpen = {0, 64, 59, 55, 50, 45, 40, 0};
  // Strings count from 1, so slot 0 is a filler in both tables, as is slot 7 for six strings.
  static constexpr PerString<int> kSevenOpen = {0, 62, 59, 55, 50, 47, 43, 38};
  const FretboardState& board = Form().Engine().Fretboard();
  const bool seven = board.StringCount == 7;
  std::vector<int> expected;
  // Goes from the lowest-sounding string up, the order in which the keys must be played, and
  // leaves muted strings out. On six strings, string 6 at fret 3 gives 40 + 3 = 43.
  for (int s = board.StringCount; s >= 1; --s) {
    if (!board.IsMuted(s)) {
      expected.push_back((seven ? kSevenOpen : kSixOpen)[s] + board.StringFret[s]);
    }
  }
  std::vector<int> played;
  for (const std::uint8_t event : app_->Form1().Playback().LastSequence()) {
    if (event == kResetEvent) {
      return Fail("played fingering", "the play sequence resets the output");
    }
    // Pauses are skipped, so a chord struck together and an arpeggio are held to the same list of
    // keys.
    if (event != kPauseEvent) {
      played.push_back(event);
    }
  }
  if (played != expected) {
    std::string keys;
    const auto list = [&keys](const auto& events) {
      for (const int k : events) {
        keys += ' ';
        keys += std::to_string(k);
      }
    };
    list(played);
    keys += " instead of";
    list(expected);
    return Fail("played fingering", "the last playback plays keys" + keys);
  }
  return std::nullopt;
}

// The caller must have read the MIDI record before observing the earlier state. The playback count
// is part of the comparison, so a sound started by mistake counts as a change even if the window
// looks the same.
std::optional<Failure> Session::Unchanged(const Observed& before, const std::string& what) {
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const std::string differs = Differences(before, Observe(Form(), midi_.ProgramChangesSeen()));
  if (!differs.empty()) {
    return Fail("nothing changes", what + " changed " + differs);
  }
  return CheckAll();
}

// --- The actions -----------------------------------------------------------------------------

std::optional<Failure> Session::Perform(const UserAction& action) {
  switch (action.kind) {
    case ActionKind::Click:
      return Click(action.target);
    case ActionKind::DoubleClick:
      return DoubleClick(action.target);
    case ActionKind::MenuItem:
      return ChooseItem(action.target);
    case ActionKind::FretboardDialog:
      return FretboardDialog(action.dialog);
    case ActionKind::AboutBox:
      return AboutBox(action.about);
    case ActionKind::Pause:
      // Gives no input and only lets events already waiting be handled before the check.
      QCoreApplication::processEvents();
      return CheckAll();
  }
  return std::nullopt;
}

std::optional<Failure> Session::Click(const std::string& name) {
  auto* w = qobject_cast<QWidget*>(Named(name));
  // A step that cannot be taken now is no failure, so a shortened list of actions can still be
  // run.
  if (w == nullptr || !w->isVisible()) {
    return std::nullopt;  // nothing there to click
  }
  // Program changes already recorded are counted now, so that they are not put down to this click.
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  const ChordEngine& engine = Form().Engine();
  const FretboardState& board = engine.Fretboard();
  // board refers to the live state, so the barre and the frets must be copied before the click to
  // have something to compare with.
  const int oldBarre = board.BarreFret;
  const auto oldFrets = board.StringFret;
  const bool enabled = w->isEnabled();

  QTest::mouseClick(w, Qt::LeftButton);

  if (!enabled) {
    return Unchanged(before, "a click on the disabled " + name);
  }
  const QWidget* panel = w->parentWidget();
  const int tag = TagOf(w);
  if (auto* button = qobject_cast<TSpeedButton*>(w); button != nullptr && panel != nullptr) {
    const ChordSelection& sel = engine.Selection();
    const std::string panelName = panel->objectName().toStdString();
    // The parent panel decides which part of the selection the tag must match. The off buttons
    // select nothing and pass by name; their effect on the string is tested below.
    const bool chosen = (panelName == "PanelDominant" && sel.Tonic == tag) ||
                        (panelName == "PanelMajMin" && static_cast<int>(sel.ChordMode) == tag) ||
                        (panelName == "PanelType" && static_cast<int>(sel.ChordType) == tag) ||
                        StartsWith(name, "off");
    if (!chosen) {
      return Fail("selection",
                  "a click on " + name + " did not select its tag " + std::to_string(tag));
    }
    if (!StartsWith(name, "off") && board.BarreFret != 0) {
      return Fail("barre cleared", "a new choice by " + name + " kept the barre");
    }
  }
  // The last character is the string number, so off3 looks at string 3. Only a button that was up
  // before the click must now mute its string.
  if (StartsWith(name, "off") && !before.pressed[name.back() - '0'] &&
      !board.IsMuted(name.back() - '0')) {
    return Fail("mute", "a click on the raised " + name + " left its string sounding");
  }
  if (StartsWith(name, "Lab")) {
    // A fret number can have two digits, so everything after the prefix is read: Lab12 gives 12.
    const int fret = std::stoi(name.substr(3));
    // With the barre on fret 3, Lab3 must remove it and leave the strings where they were, while
    // Lab5 must move it to 5. With no barre, oldBarre is 0 and the second rule applies.
    if (fret == oldBarre && (board.BarreFret != 0 || board.StringFret != oldFrets)) {
      return Fail("barre lifted", "a click on the barre's own fret number " + name +
                                      " did not lift it, or moved strings");
    }
    if (fret != oldBarre && board.BarreFret != fret) {
      return Fail("barre set",
                  "a click on " + name + " left the barre on " + std::to_string(board.BarreFret));
    }
  }
  if (name == "BarreMarker") {
    return Unchanged(before, "a single click on the barre marker");
  }
  if (name == "CBSndOn" && engine.AutoSound() == before.settings.AutoSound) {
    return Fail("sound switch", "the check box did not switch automatic sound");
  }
  // The check box must start a playback only when the click turned automatic sound on.
  const bool plays = name == "SoundBtn" || (name == "CBSndOn" && engine.AutoSound());
  if (plays) {
    if (auto f = midi_.CheckNew(*record_)) {
      return f;
    }
    // A playback shows as a program change, which must be in the record by the time the click
    // returns. CheckAll then compares the keys played.
    if (midi_.ProgramChangesSeen() == before.playbacks ||
        midi_.LastVoice() != Form().CurrentSettings().VoiceProgram) {
      return Fail("playback", name + " started no playback in the chosen voice");
    }
  }
  return CheckAll();
}

std::optional<Failure> Session::DoubleClick(const std::string& name) {
  auto* w = qobject_cast<QWidget*>(Named(name));
  if (w == nullptr || !w->isVisible()) {
    return std::nullopt;
  }
  TForm1& form = app_->Form1();
  const QPoint at = w->mapTo(&form, w->rect().center());
  // The double click lands on whatever is drawn on top at that point.
  const QWidget* receiver = form.childAt(at);
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  // Judged before the double click, whose first click may disable the button.
  const bool refused = receiver != nullptr && !receiver->isEnabled();

  // Sent to the window at a position instead of to the named widget, so whatever covers that point
  // receives it. The checks therefore go by receiver, not by name.
  QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, at);

  if (refused) {
    return Unchanged(before,
                     "a double click on the disabled " + receiver->objectName().toStdString());
  }
  if (receiver == Form().Fretboard().Barre() && Form().Engine().Fretboard().BarreFret != 0) {
    return Fail("barre lifted", "a double click on the barre marker kept the barre");
  }
  return CheckAll();
}

std::optional<Failure> Session::ChooseItem(const std::string& name) {
  auto* item = qobject_cast<QAction*>(Named(name));
  if (item == nullptr || !Reachable(item)) {
    return std::nullopt;
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  const Settings& was = before.settings;
  const int tag = TagOf(item);

  // Triggers the action without opening its menu, which is why Reachable had to be asked first.
  item->trigger();

  const Settings now = Form().CurrentSettings();
  // What the item switches, and whether it was so already.
  bool sameAsBefore = false;
  bool plays = false;
  bool right = true;
  // N7 and B1 are toggles, so each choice must change the setting and sameAsBefore stays false.
  // The other items carry the value they set in their tag.
  if (name == "N7") {
    right = now.BassOnTonic != was.BassOnTonic;
  } else if (name == "B1") {
    right = now.SiLetter != was.SiLetter;
  } else if (name == "N9Six" || name == "N10Seven") {
    sameAsBefore = was.StringCount == tag;
    right = now.StringCount == tag;
  } else if (name == "N11AutoSnd" || name == "N12UserSnd") {
    // The tag serves as a flag here, with any value but 0 meaning on. Only a change from off to on
    // must start a playback.
    sameAsBefore = was.AutoSound == (tag != 0);
    right = now.AutoSound == (tag != 0);
    plays = !sameAsBefore && now.AutoSound;
  } else if (name == "N14Together" || name == "N15Pereb") {
    sameAsBefore = was.ArpeggioMode == (tag != 0);
    right = now.ArpeggioMode == (tag != 0);
    // A new manner must be heard at once, whether automatic sound is on or off; the same holds for
    // a new voice below.
    plays = !sameAsBefore;
  } else if (name == "NNeylon" || name == "NSteel") {
    sameAsBefore = was.VoiceProgram == tag;
    right = now.VoiceProgram == tag;
    plays = !sameAsBefore;
  }
  if (!right) {
    return Fail("menu item", "menu " + name + " did not switch its setting");
  }
  if (sameAsBefore) {
    // Choosing what is in force already changes nothing and recomputes nothing.
    return Unchanged(before, "menu " + name + ", already in force,");
  }
  if (plays) {
    if (auto f = midi_.CheckNew(*record_)) {
      return f;
    }
    // The voice is compared with the settings after the choice: going from program 24 to 25, the
    // last program change must be 25.
    if (midi_.ProgramChangesSeen() == before.playbacks || midi_.LastVoice() != now.VoiceProgram) {
      return Fail("playback", "menu " + name + " started no playback in the chosen voice");
    }
  }
  return CheckAll();
}

}  // namespace velmora::random_use
