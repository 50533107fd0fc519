// What must hold after every step a person takes: the fretboard state keeps its
// invariants, every control shows what the chord engine holds, and every MIDI
// message that reached the output is one the program may send.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ChordEngine.h"
#include "forms/settings/SettingsStore.h"
#include "sound/RecordingOutput.h"

class QAction;
class QCheckBox;
class QLabel;
class QObject;
class QToolButton;
class QWidget;

namespace velmora {
class TForm1;
class TSpeedButton;
}  // namespace velmora

namespace velmora::random_use {

// A broken rule: a short name for the rule, so that shrinking can keep to the
// same fault, and what was seen.
struct Failure {
  std::string check;
  std::string detail;
};

// The main window's controls the checks read, found once by their names.
struct WindowControls {
  explicit WindowControls(const TForm1& form);

  const TForm1* form;
  QWidget* client;  // the window's client area: its text colour is a string's plain colour
  std::vector<TSpeedButton*> tonicButtons;
  std::vector<TSpeedButton*> modeButtons;  // ButMaj, ButMin, ButMaMiExt
  std::vector<TSpeedButton*> typeButtons;
  TSpeedButton* ButMaj;
  TSpeedButton* ButMin;
  TSpeedButton* ButMaMiExt;
  TSpeedButton* ButSept;
  QWidget* PanelDominant;
  QWidget* PanelMajMin;
  QWidget* PanelType;
  QLabel* FieldNota;
  QLabel* FieldType;
  QLabel* AbsentField;
  QToolButton* SoundBtn;
  QCheckBox* CBSndOn;
  QAction* N7;
  QAction* B1;
  QAction* N9Six;
  QAction* N10Seven;
  QAction* N11AutoSnd;
  QAction* N12UserSnd;
  QAction* N14Together;
  QAction* N15Pereb;
  QAction* NNeylon;
  QAction* NSteel;
};

// Every rule about the window and the state it shows; the first broken one.
[[nodiscard]] std::optional<Failure> CheckWindow(const WindowControls& controls);

// Reads the calls the recording output has seen since the last look, checking
// each: one open first, well-formed messages only, nothing after the close.
class MidiChecker {
 public:
  [[nodiscard]] std::optional<Failure> CheckNew(const MidiRecord& record);

  [[nodiscard]] std::size_t CallsSeen() const { return next_; }
  [[nodiscard]] std::size_t ProgramChangesSeen() const { return programChanges_; }
  // The program of the last program change on channel 1, -1 before the first.
  [[nodiscard]] int LastVoice() const { return lastVoice_; }
  [[nodiscard]] bool Closed() const { return closed_; }
  [[nodiscard]] std::size_t NoteOnsSeen() const { return noteOns_; }

 private:
  [[nodiscard]] std::optional<Failure> CheckCall(const RecordedCall& call, std::size_t index);

  std::size_t next_ = 0;
  std::size_t programChanges_ = 0;
  std::size_t noteOns_ = 0;
  int lastVoice_ = -1;
  bool opened_ = false;
  bool closed_ = false;
};

// All a person or the engine could tell apart between two moments, for the
// steps that must change nothing (a click on a disabled button, the About box).
struct Observed {
  ChordSelection selection;
  PerString<std::uint8_t> stringFret{};
  std::uint8_t barreFret = 0;
  std::uint8_t bassString = 0;
  PerString<bool> pressed{};
  PerString<bool> enabled{};
  std::string absentText;
  Settings settings;
  // Program changes come only from the user-interface thread, one at the start of
  // every playback; the notes of a playback under way may still arrive meanwhile.
  std::size_t playbacks = 0;
};

[[nodiscard]] Observed Observe(const TForm1& form, std::size_t playbacks);
// Names what differs between the two, empty when nothing does.
[[nodiscard]] std::string Differences(const Observed& before, const Observed& after);

// A settings record as one line, for the report of a failing sequence.
[[nodiscard]] std::string DescribeSettings(const Settings& settings);

[[nodiscard]] std::string ToStd(const QString& text);

}  // namespace velmora::random_use
