// What must hold after every step a person takes: the fretboard state keeps its
// invariants and every control shows what the chord engine holds.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Failure.h"
#include "core/ChordEngine.h"
#include "settings/SettingsStore.h"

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
  QLabel* FieldSounding;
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
// The text in double quotes.
[[nodiscard]] std::string Quoted(const QString& text);

}  // namespace velmora::random_use
