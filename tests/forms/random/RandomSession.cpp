#include "RandomSession.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "controls/EditNumQX.h"
#include "forms/Fretboard.h"
#include "forms/MyShape.h"
#include "forms/SpeedButton.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "forms/UnitGrif.h"
#include "forms/VelmoraApp.h"
#include "forms/settings/SettingsRegistry.h"
#include "sound/PlaySequence.h"
#include "sound/RecordingOutput.h"

namespace velmora::random_use {

namespace {

std::optional<Failure> Fail(std::string check, std::string detail) {
  return Failure{std::move(check), std::move(detail)};
}

std::filesystem::path RootOf(const QTemporaryDir& dir) {
  return {dir.path().toStdString()};
}

int TagOf(const QObject* object) {
  return object->property("Tag").toInt();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

Qt::Key KeyOf(FieldKey::Special special) {
  switch (special) {
    case FieldKey::Special::Backspace:
      return Qt::Key_Backspace;
    case FieldKey::Special::Delete:
      return Qt::Key_Delete;
    case FieldKey::Special::Home:
      return Qt::Key_Home;
    case FieldKey::Special::End:
      return Qt::Key_End;
    case FieldKey::Special::Left:
      return Qt::Key_Left;
    case FieldKey::Special::Right:
      return Qt::Key_Right;
    case FieldKey::Special::Up:
      return Qt::Key_Up;
    case FieldKey::Special::Down:
      return Qt::Key_Down;
    case FieldKey::Special::None:
      break;
  }
  return Qt::Key_unknown;
}

// The fret count a person means by the text of the count field: digits after an
// optional plus sign, brought into 3..10; none when the text is no number.
std::optional<int> MeantFretCount(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\+?([0-9]+)$"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) {
    return std::nullopt;
  }
  QString digits = match.captured(1);
  while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
    digits.remove(0, 1);
  }
  if (digits.size() > 3) {
    return kMaxFret;
  }
  return std::clamp(digits.toInt(), kMinFretCount, kMaxFret);
}

bool IsOkClose(DialogClose close) {
  return close == DialogClose::OkButton || close == DialogClose::EnterKey;
}

}  // namespace

Session::Session(const Settings& start) : start_(start), stored_(start) {
  const std::filesystem::path root = RootOf(configRoot_);
  {
    SettingsRegistry registry(root);
    const SaveResult fretboard = SaveFretboardSettings(
        registry, start, start.FirstFretOnLeft ? kFirstFretLeftIndex : kFirstFretRightIndex);
    const SaveResult rest = SaveFormCloseSettings(registry, start);
    if (!fretboard.ok || !rest.ok) {
      qFatal("cannot write the starting settings: %s%s", fretboard.message.c_str(),
             rest.message.c_str());
    }
  }
  record_ = std::make_shared<MidiRecord>();
  app_ = std::make_unique<VelmoraApp>(std::make_unique<SettingsRegistry>(root),
                                      std::make_unique<RecordingOutput>(record_));
  app_->SetMessagePresenter([this](const QString& text) { messages_.push_back(text); });
  app_->Form3().SetUrlOpener([this](const QUrl& url) {
    opened_.push_back(url);
    return true;
  });
  for (QObject* object : app_->Form1().findChildren<QObject*>()) {
    if (!object->objectName().isEmpty()) {
      named_.emplace(object->objectName().toStdString(), object);
    }
  }
  controls_ = std::make_unique<WindowControls>(app_->Form1());
}

Session::~Session() {
  if (app_) {
    app_->Form1().Player().Shutdown();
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

bool Session::Shown(const std::string& name) const {
  const auto* w = qobject_cast<const QWidget*>(Named(name));
  return w != nullptr && w->isVisible();
}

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
  // The sixteen program changes of the output's opening start no playback.
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  playbacksSeen_ = midi_.ProgramChangesSeen();
  if (!(app_->LoadedSettings() == start_) || !(form.CurrentSettings() == start_)) {
    return Fail("start", "the window does not hold the stored settings: " +
                             DescribeSettings(form.CurrentSettings()));
  }
  TFormGrif& grif = app_->FormGrif();
  dialogLeftRight_ =
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox0"))->isChecked() ? 0 : 1;
  dialogUpDown_ = grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox0"))->isChecked() ? 0 : 1;
  dialogCount_ = grif.findChild<TEditNumQX*>(QStringLiteral("EditCount"))->EditBox()->text();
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
  if (!midi_.Closed()) {
    return Fail("close", "the MIDI output was not closed");
  }
  if (!messages_.empty()) {
    return Fail("close", "the program said: " + ToStd(messages_.front()));
  }
  if (auto f = CheckStoredSettings()) {
    return f;
  }
  app_.reset();
  // The window is gone: any send now would have come after the close.
  return midi_.CheckNew(*record_);
}

std::optional<Failure> Session::CheckStoredSettings() {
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
  static constexpr PerString<int> kSevenOpen = {0, 62, 59, 55, 50, 47, 43, 38};
  const FretboardState& board = Form().Engine().Fretboard();
  const bool seven = board.StringCount == 7;
  std::vector<int> expected;
  for (int s = board.StringCount; s >= 1; --s) {
    if (!board.IsMuted(s)) {
      expected.push_back((seven ? kSevenOpen : kSixOpen)[s] + board.StringFret[s]);
    }
  }
  std::vector<int> played;
  for (const std::uint8_t event : app_->Form1().Player().PlaySequence()) {
    if (event == kResetEvent) {
      return Fail("played fingering", "the play sequence resets the output");
    }
    if (event != kPauseEvent) {
      played.push_back(event);
    }
  }
  if (played != expected) {
    std::string keys;
    for (const int k : played) {
      keys += " " + std::to_string(k);
    }
    keys += " instead of";
    for (const int k : expected) {
      keys += " " + std::to_string(k);
    }
    return Fail("played fingering", "the last playback plays keys" + keys);
  }
  return std::nullopt;
}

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
      QCoreApplication::processEvents();
      return CheckAll();
  }
  return std::nullopt;
}

std::optional<Failure> Session::Click(const std::string& name) {
  auto* w = qobject_cast<QWidget*>(Named(name));
  if (w == nullptr || !w->isVisible()) {
    return std::nullopt;  // nothing there to click
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  const ChordEngine& engine = Form().Engine();
  const FretboardState& board = engine.Fretboard();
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
    const bool chosen = (panelName == "PanelDominant" && sel.tonic == tag) ||
                        (panelName == "PanelMajMin" && sel.ChordMode == tag) ||
                        (panelName == "PanelType" && sel.ChordType == tag) ||
                        StartsWith(name, "off");
    if (!chosen) {
      return Fail("selection",
                  "a click on " + name + " did not select its tag " + std::to_string(tag));
    }
    if (!StartsWith(name, "off") && board.BarreFret != 0) {
      return Fail("barre cleared", "a new choice by " + name + " kept the barre");
    }
  }
  if (StartsWith(name, "off") && !before.pressed[name.back() - '0'] &&
      !board.IsMuted(name.back() - '0')) {
    return Fail("mute", "a click on the raised " + name + " left its string sounding");
  }
  if (StartsWith(name, "Lab")) {
    const int fret = std::stoi(name.substr(3));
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
  const bool plays = name == "SoundBtn" || (name == "CBSndOn" && engine.AutoSound());
  if (plays) {
    if (auto f = midi_.CheckNew(*record_)) {
      return f;
    }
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

  item->trigger();

  const Settings now = Form().CurrentSettings();
  // What the item switches, and whether it was so already.
  bool sameAsBefore = false;
  bool plays = false;
  bool right = true;
  if (name == "N7") {
    right = now.BassOnTonic != was.BassOnTonic;
  } else if (name == "B1") {
    right = now.SiLetter != was.SiLetter;
  } else if (name == "N9Six" || name == "N10Seven") {
    sameAsBefore = was.StringCount == tag;
    right = now.StringCount == tag;
  } else if (name == "N11AutoSnd" || name == "N12UserSnd") {
    sameAsBefore = was.AutoSound == (tag != 0);
    right = now.AutoSound == (tag != 0);
    plays = !sameAsBefore && now.AutoSound;
  } else if (name == "N14Together" || name == "N15Pereb") {
    sameAsBefore = was.ArpeggioMode == (tag != 0);
    right = now.ArpeggioMode == (tag != 0);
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
    if (midi_.ProgramChangesSeen() == before.playbacks || midi_.LastVoice() != now.VoiceProgram) {
      return Fail("playback", "menu " + name + " started no playback in the chosen voice");
    }
  }
  return CheckAll();
}

// --- The two dialogs -------------------------------------------------------------------------

std::optional<Failure> Session::RunModal(QWidget* dialog, const std::function<void()>& open,
                                         const std::function<std::optional<Failure>()>& inside,
                                         const char* what) {
  std::optional<Failure> failure;
  bool ran = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, dialog, [&] {
    ran = true;
    failure = inside();
    if (dialog->isVisible()) {
      if (!failure) {
        failure = Failure{what, "the dialog was still open after its last step"};
      }
      // Closed anyway, so that the modal loop ends and the run can report.
      qobject_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    }
  });
  timer.start(0);
  open();
  timer.stop();
  if (!ran && !failure) {
    return Fail(what, "no dialog came up");
  }
  return failure;
}

std::optional<Failure> Session::FretboardDialog(const DialogSteps& steps) {
  auto* item = qobject_cast<QAction*>(Named("N5"));
  if (!Reachable(item)) {
    return std::nullopt;
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Settings before = Form().CurrentSettings();
  const int barre = Form().Engine().Fretboard().BarreFret;
  Settings expected = before;
  bool savedNow = false;
  if (auto f = RunModal(
          &app_->FormGrif(), [item] { item->trigger(); },
          [&] { return InsideFretboardDialog(steps, expected, savedNow); }, "fretboard dialog")) {
    return f;
  }
  if (app_->FormGrif().isVisible()) {
    return Fail("fretboard dialog", "the dialog is still shown");
  }
  const Settings now = Form().CurrentSettings();
  if (!(now == expected)) {
    return Fail("fretboard dialog", "after the dialog: " + DescribeSettings(now) +
                                        "; expected: " + DescribeSettings(expected));
  }
  if (Form().Engine().Fretboard().BarreFret != barre) {
    return Fail("fretboard dialog", "the new layout lost the barre");
  }
  if (savedNow) {
    stored_.FirstFretOnLeft = now.FirstFretOnLeft;
    stored_.FirstStringOnTop = now.FirstStringOnTop;
    stored_.FretCount = now.FretCount;
  }
  return CheckAll();
}

std::optional<Failure> Session::InsideFretboardDialog(const DialogSteps& steps, Settings& expected,
                                                      bool& savedNow) {
  TFormGrif& grif = app_->FormGrif();
  const std::array<QRadioButton*, 2> leftRight = {
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox0")),
      grif.findChild<QRadioButton*>(QStringLiteral("LeftRightBox1"))};
  const std::array<QRadioButton*, 2> upDown = {
      grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox0")),
      grif.findChild<QRadioButton*>(QStringLiteral("UpDownBox1"))};
  QLineEdit* count = grif.findChild<TEditNumQX*>(QStringLiteral("EditCount"))->EditBox();
  auto* save = grif.findChild<QCheckBox*>(QStringLiteral("SaveCheckBox"));
  auto* ok = grif.findChild<QPushButton*>(QStringLiteral("OkBtn"));
  auto* cancel = grif.findChild<QPushButton*>(QStringLiteral("CansBtn"));

  if (!grif.isVisible()) {
    return Fail("fretboard dialog", "the dialog is not shown");
  }
  if (!save->isChecked()) {
    return Fail("fretboard dialog", "the save box was not ticked anew");
  }
  const int shownLeftRight = leftRight[0]->isChecked() ? 0 : leftRight[1]->isChecked() ? 1 : -1;
  const int shownUpDown = upDown[0]->isChecked() ? 0 : upDown[1]->isChecked() ? 1 : -1;
  if (shownLeftRight != dialogLeftRight_ || shownUpDown != dialogUpDown_ ||
      count->text() != dialogCount_) {
    return Fail("fretboard dialog", "the dialog does not show what was last left in it");
  }

  if (steps.leftRight >= 0) {
    QTest::mouseClick(leftRight.at(steps.leftRight), Qt::LeftButton);
  }
  if (steps.upDown >= 0) {
    QTest::mouseClick(upDown.at(steps.upDown), Qt::LeftButton);
  }
  if (steps.clickCountField) {
    QTest::mouseClick(count, Qt::LeftButton);
  }
  for (const FieldKey& key : steps.keys) {
    if (key.ch != 0) {
      QTest::keyClick(count, key.ch);
    } else {
      QTest::keyClick(count, KeyOf(key.special));
    }
  }
  if (steps.untickSave && save->isChecked()) {
    QTest::mouseClick(save, Qt::LeftButton);
  }
  // Keys go to the field once it has been used, else to the dialog.
  QWidget* keyTarget = steps.clickCountField || !steps.keys.empty() ? static_cast<QWidget*>(count)
                                                                    : static_cast<QWidget*>(&grif);
  const auto leave = [&](DialogClose how) {
    switch (how) {
      case DialogClose::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
      case DialogClose::CancelButton:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
      case DialogClose::EscapeKey:
        QTest::keyClick(keyTarget, Qt::Key_Escape);
        break;
      case DialogClose::EnterKey:
        QTest::keyClick(keyTarget, Qt::Key_Return);
        break;
    }
  };

  const QString text = count->text();
  const std::optional<int> meant = MeantFretCount(text);
  if (IsOkClose(steps.close)) {
    // The two choices of side are in force even when the count turns out to be no number.
    expected.FirstFretOnLeft = leftRight[0]->isChecked();
    expected.FirstStringOnTop = upDown[0]->isChecked();
    if (meant) {
      expected.FretCount = static_cast<std::uint8_t>(*meant);
      savedNow = save->isChecked();
    }
  }
  leave(steps.close);
  if (IsOkClose(steps.close) && !meant) {
    if (!grif.isVisible()) {
      return Fail("count that is no number", "\"" + ToStd(text) + "\" closed the dialog");
    }
    if (messages_.size() != 1 || !messages_.front().contains(text)) {
      return Fail("count that is no number",
                  "\"" + ToStd(text) + "\" was not reported once, naming the text");
    }
    messages_.clear();
    leave(steps.closeAgain);
  }
  dialogLeftRight_ = leftRight[0]->isChecked() ? 0 : leftRight[1]->isChecked() ? 1 : -1;
  dialogUpDown_ = upDown[0]->isChecked() ? 0 : upDown[1]->isChecked() ? 1 : -1;
  dialogCount_ = count->text();
  if (grif.isVisible()) {
    return Fail("fretboard dialog", "\"" + ToStd(text) + "\" left the dialog open");
  }
  return std::nullopt;
}

std::optional<Failure> Session::AboutBox(const AboutSteps& steps) {
  auto* item = qobject_cast<QAction*>(Named("N1"));
  if (!Reachable(item)) {
    return std::nullopt;
  }
  if (auto f = midi_.CheckNew(*record_)) {
    return f;
  }
  const Observed before = Observe(Form(), midi_.ProgramChangesSeen());
  if (auto f = RunModal(
          &app_->Form3(), [item] { item->trigger(); }, [&] { return InsideAboutBox(steps); },
          "About box")) {
    return f;
  }
  return Unchanged(before, "the About box");
}

std::optional<Failure> Session::InsideAboutBox(const AboutSteps& steps) {
  TForm3& box = app_->Form3();
  if (!box.isVisible()) {
    return Fail("About box", "the box is not shown");
  }
  const auto follow = [&](const char* label, const QUrl& url) -> std::optional<Failure> {
    opened_.clear();
    QTest::mouseClick(box.findChild<QLabel*>(QString::fromLatin1(label)), Qt::LeftButton);
    if (opened_.size() != 1 || opened_.front() != url) {
      return Fail("About box", std::string(label) + " did not hand " + ToStd(url.toString()) +
                                   " to the desktop once");
    }
    if (!box.isVisible()) {
      return Fail("About box", std::string(label) + " closed the box");
    }
    return std::nullopt;
  };
  if (steps.mailLink) {
    if (auto f = follow("Label4", AboutMailUrl())) {
      return f;
    }
  }
  if (steps.homeLink) {
    if (auto f = follow("Label6", AboutHomePageUrl())) {
      return f;
    }
  }
  switch (steps.close) {
    case DialogClose::OkButton:
    case DialogClose::CancelButton:
      QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
      break;
    case DialogClose::EscapeKey:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case DialogClose::EnterKey:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
  }
  if (box.isVisible()) {
    return Fail("About box", "the box stayed open");
  }
  return std::nullopt;
}

}  // namespace velmora::random_use
