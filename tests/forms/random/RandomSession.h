// The whole program as it starts from a settings file, playing into a recording
// MIDI output, driven one user action at a time and checked after each.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "MidiChecks.h"
#include "UserAction.h"
#include "WindowChecks.h"
#include "settings/SettingsStore.h"

class QAction;
class QObject;
class QWidget;

namespace velmora {
class MidiRecord;
class TForm1;
class VelmoraApp;
}  // namespace velmora

namespace velmora::random_use {

class Session {
 public:
  // Writes `start` as the stored settings of a fresh configuration folder and starts
  // the program on it. Automatic sound should be off in `start`: the sequences
  // switch it on now and then.
  explicit Session(const Settings& start);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The window as it came up: the stored settings taken, every check passing.
  [[nodiscard]] std::optional<Failure> Start();
  // Does what the action says, as far as a person could (a hidden control cannot
  // be clicked, so such a step does nothing), then checks everything.
  [[nodiscard]] std::optional<Failure> Perform(const UserAction& action);
  // Closes the main window as the user does: the settings are stored, the sound
  // stops, the output closes, and nothing reaches it afterwards.
  [[nodiscard]] std::optional<Failure> Finish();

  // --- For choosing the next action -----------------------------------------------
  [[nodiscard]] const TForm1& Form() const;
  // The control or menu item of that name; fatal when there is none.
  [[nodiscard]] QObject* Named(const std::string& name) const;
  // Shown on the screen, so a person can aim at it (it may still be disabled).
  [[nodiscard]] bool Shown(const std::string& name) const;
  // Enabled menu item in an enabled menu.
  [[nodiscard]] bool Reachable(const QAction* item) const;

  // What reached the output so far, for the run's summary.
  [[nodiscard]] std::size_t Playbacks() const { return midi_.ProgramChangesSeen(); }
  [[nodiscard]] std::size_t NoteOns() const { return midi_.NoteOnsSeen(); }

 private:
  std::optional<Failure> Click(const std::string& name);
  std::optional<Failure> DoubleClick(const std::string& name);
  std::optional<Failure> ChooseItem(const std::string& name);
  std::optional<Failure> FretboardDialog(const DialogSteps& steps);
  std::optional<Failure> InsideFretboardDialog(const DialogSteps& steps, Settings& expected,
                                               bool& savedNow);
  std::optional<Failure> AboutBox(const AboutSteps& steps);
  std::optional<Failure> InsideAboutBox(const AboutSteps& steps);
  std::optional<Failure> Unchanged(const Observed& before, const std::string& what);
  std::optional<Failure> CheckAll();
  // The last playback plays the fingering shown: every sounding string, lowest first.
  std::optional<Failure> CheckPlayedFingering();
  std::optional<Failure> CheckStoredSettings();
  // Runs `inside` once the modal dialog `dialog` has come up from `open`; a dialog
  // that `inside` left open is closed so that the run can go on, and reported.
  std::optional<Failure> RunModal(QWidget* dialog, const std::function<void()>& open,
                                  const std::function<std::optional<Failure>()>& inside,
                                  const char* what);

  QTemporaryDir configRoot_;
  Settings start_;
  std::shared_ptr<MidiRecord> record_;
  std::unique_ptr<VelmoraApp> app_;
  std::unique_ptr<WindowControls> controls_;
  MidiChecker midi_;
  std::size_t playbacksSeen_ = 0;
  std::unordered_map<std::string, QObject*> named_;
  std::vector<QString> messages_;  // what the program told the user
  std::vector<QUrl> opened_;       // what the About box handed to the desktop
  // The fretboard dialog's controls as last left, which it shows again at the next opening.
  int dialogLeftRight_ = -1;
  int dialogUpDown_ = -1;
  QString dialogCount_;
  // The three fretboard settings as last stored, by the dialog or in the starting file.
  Settings stored_;
  bool finished_ = false;
};

}  // namespace velmora::random_use
