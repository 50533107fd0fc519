// The main window's listening: the button "Проверить аккорд" beside the sound button and its menu
// item, which listen for the next strum and compare it with the fingering on the board (a green
// or red mark beside each string's note for a few seconds, and a short text of what was wrong),
// and the menu item that opens the tuner window. Without an input they are greyed, and their
// tooltip says why.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/Tuning.h"
#include "forms/TunerWindow.h"
#include "listen/ChordCheck.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace velmora {

class ChordEngine;
class Listening;
class TFretboard;

class ChordCheckControls : public QObject {
  Q_OBJECT

 public:
  // How long the check waits for a strum, and how long its verdict stays on show.
  static constexpr double kWaitSeconds = 10.0;
  static constexpr int kShowMs = 6000;

  // The button and the verdict's text go on `client`, the marks beside the fretboard's note
  // labels, the menu items at the end of `soundMenu`.
  ChordCheckControls(QWidget* client, const TFretboard& fretboard, QMenu* soundMenu,
                     const ChordEngine& engine, std::function<void(int string)> playReference);
  ~ChordCheckControls() override;

  [[nodiscard]] Listening& Listen() { return *listening_; }
  // The tuner window, made on first use.
  TunerWindow& Tuner();
  void OpenTuner();
  void CheckChordClick();
  // The last check's verdict, while it is on show.
  [[nodiscard]] const listen::ChordCheckResult& LastResult() const { return result_; }

 private:
  void ShowAvailability();
  void StrumHeard(const std::vector<float>& audio);
  void ShowVerdict(const QString& text);
  void HideVerdict();

  const TFretboard& fretboard_;
  const ChordEngine& engine_;
  std::function<void(int)> playReference_;
  std::unique_ptr<Listening> listening_;
  std::unique_ptr<TunerWindow> tuner_;
  QWidget* parentWindow_ = nullptr;
  QToolButton* button_ = nullptr;
  QLabel* verdict_ = nullptr;
  QAction* checkItem_ = nullptr;
  QAction* tunerItem_ = nullptr;
  PerString<QLabel*> marks_{};
  listen::ChordChecker checker_;
  listen::ChordCheckResult result_;
  QTimer hide_;
};

}  // namespace velmora
