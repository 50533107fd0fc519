// The main window: the chord selection buttons, the chord symbol, the drawn
// fretboard, the sound controls, the missing notes and the main menu. It builds
// its controls, forwards their events to the chord engine and redraws what the
// engine reports changed; every rule of the fingering lives in the engine.
#pragma once

#include <QMainWindow>
#include <QScrollArea>
#include <array>
#include <bitset>
#include <memory>

#include "core/ChordEngine.h"
#include "settings/SettingsStore.h"
#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/SoundSession.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace velmora {

class ChordCheckControls;
class DiagramExport;
class SoundControls;
class SpeedButtonGroup;
class TFretboard;
class TSpeedButton;
class VoicingStrip;

// Holds the window's whole content and asks for all of it.
class WholeContentScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  using QScrollArea::QScrollArea;
  [[nodiscard]] QSize sizeHint() const override;
};

class TForm1 : public QMainWindow, private ChordEngineObserver {
  Q_OBJECT

 public:
  // `output` is the MIDI output the window plays through (the synthesiser, or a
  // recording one in tests); `settings` are the values loaded at start. The output is
  // opened once the window has been shown, off the user-interface thread.
  TForm1(std::unique_ptr<MidiOutput> output, const Settings& settings,
         const SoundSessionOptions& soundOptions = {}, QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  [[nodiscard]] const ChordEngine& Engine() const { return engine_; }
  [[nodiscard]] const TFretboard& Fretboard() const { return *fretboard_; }
  [[nodiscard]] ChordPlayer& Playback() { return soundSession_->Chords(); }
  [[nodiscard]] const MidiSeq& Midi() const { return soundSession_->Midi(); }
  [[nodiscard]] const SoundSession& Sound() const { return *soundSession_; }
  // The chord check and the tuner window.
  [[nodiscard]] ChordCheckControls& Listening() { return *listening_; }
  // The "Файл" menu: the diagram saved or copied, the chord sheet.
  [[nodiscard]] DiagramExport& Files() { return *files_; }
  // The settings as the window holds them now, for storing.
  [[nodiscard]] Settings CurrentSettings() const;

  // The fretboard dialog's choices; LayoutFretboard shows them.
  void SetFretboardSettings(bool firstStringOnTop, bool firstFretOnLeft, int fretCount);
  void LayoutFretboard();

  // --- Handlers ---------------------------------------------------------------
  void ButDoClick(int tag);
  void ButUserClick(int tag);
  void ButMajClick(int tag);
  void ButConstrClick();
  void C1Click();
  void B1Click();
  void PanelTypeMouseMove();
  void N7Click();
  // "Показывать варианты": the strip of voicings under the board shown or hidden.
  void NShowVoicingsClick();
  void N10SevenClick(const QAction* sender);
  // "Масштаб": the scale stored when the window closes, drawn from the next start.
  void NScaleClick(int percent);
  void StrunClick(int string);
  void OffClick(int string, bool pressed);
  void Lab1Click(int fret);
  void BarreMarkerDblClick();
  void ExitClick();

 signals:
  // The menu items whose windows live elsewhere: "Настройки грифа", "Вызов
  // справки" and "О программе".
  void N4Clicked();
  void N12Clicked();
  void AboutClicked();
  // The window is closing: the settings are to be stored now, before the sound stops.
  void FormClosing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The letters, the sharp, the digits and M and N, wherever the focus is.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The declared controls, area by area.
  void BuildTonicArea();
  void BuildModeArea();
  void BuildChordSymbol();
  void BuildTypeArea();
  void BuildSoundArea();
  void BuildMissingNotes();
  void BuildConstructor();
  void BuildMenu();
  void BuildVoicingStrip();
  void ConnectSoundMenu();
  void ConnectFretboard();
  // The Tab order, the board's keys and the controls' accessible names.
  void BuildKeyboard();
  void ShowAccessibleTexts();

  void FormCreate(const Settings& settings);
  void FormClose();
  void ApplyMenuFromSettings(const Settings& settings);
  // The guitar-type menu and the caption follow the string count.
  void ShowGuitarType();
  void ShowSelection();
  void ShowMissingNotes();
  // Sizes the window to its contents, as an auto-sized window with a border does.
  void FitToContents();
  // The window's size: its contents' when the screen has room, else the room, scrolled.
  void FitToScreen();

  // A change by the user runs the engine with the drawing held back: the engine reports what
  // changed and asks for the chord, the chord is sent at once, and what changed is drawn right
  // after, before the handler returns.
  template <typename Change>
  void WithDrawingHeld(Change&& change);
  void DrawHeld();
  struct HeldDrawing {
    std::bitset<kMaxStrings + 1> rows;  // by string number
    bool mutes = false;
    bool barre = false;
    bool selection = false;
    bool verdict = false;
  };
  bool holding_ = false;
  HeldDrawing held_;

  // ChordEngineObserver
  void StringChanged(int string) override;
  void MuteButtonsChanged() override;
  void BarreChanged() override;
  void SelectionChanged() override;
  void VerdictChanged() override;
  void PlayChord() override;
  void VoicingsChanged() override;
  void LaidVoicingChanged() override;
  void FretCountChanged() override;

  // Sound: the output's state, the one player record `MidiPlayer` and the playback, and
  // their opening and closing. Declared before the engine, which plays through it.
  std::unique_ptr<SoundSession> soundSession_;
  ChordEngine engine_;

  WholeContentScrollArea* scroll_ = nullptr;  // around the border and everything inside it
  QWidget* client_ = nullptr;  // inside the border: every declared position is relative to it
  TFretboard* fretboard_ = nullptr;
  std::unique_ptr<SoundControls> sound_;
  ChordCheckControls* listening_ = nullptr;  // belongs to the client area
  DiagramExport* files_ = nullptr;           // belongs to the window
  bool centred_ = false;
  QMenu* NScale = nullptr;
  std::uint16_t scalePercent_ = Settings{}.ScalePercent;
  // The tonic a letter key chose just now, for a '#' right after it.
  NoteNumber lastLetterTonic_ = 0;

  // Controls the handlers touch.
  QFrame* PanelDominant = nullptr;
  QFrame* PanelMajMin = nullptr;
  QFrame* PanelType = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* FieldNota = nullptr;
  QLabel* FieldType = nullptr;
  QLabel* FieldSounding = nullptr;
  QLabel* AbsentField = nullptr;
  TSpeedButton* ButMaj = nullptr;
  TSpeedButton* ButMin = nullptr;
  TSpeedButton* ButMaMiExt = nullptr;  // kept for PanelTypeMouseMove
  TSpeedButton* ButSept = nullptr;
  TSpeedButton* ButUser = nullptr;
  QFrame* PanelUser = nullptr;
  QToolButton* SoundBtn = nullptr;
  QCheckBox* CBSndOn = nullptr;
  QMenu* N9 = nullptr;
  QAction* N7 = nullptr;
  QAction* NShowVoicings = nullptr;
  VoicingStrip* voicingStrip_ = nullptr;
  QAction* B1 = nullptr;
  QAction* N9Six = nullptr;
  QAction* N10Seven = nullptr;
  QAction* N11AutoSnd = nullptr;
  QAction* N12UserSnd = nullptr;
  QAction* N14Together = nullptr;
  QAction* N15Pereb = nullptr;
  QAction* NNeylon = nullptr;
  QAction* NSteel = nullptr;
};

}  // namespace velmora
