// The drawn fretboard's place in the keyboard focus chain: a stop of Tab over the
// board that frames it while it has the focus and turns the board's keys into
// requests for the selected string. The mouse passes through it to the strings below.
#pragma once

#include "forms/FocusStop.h"

namespace velmora {

class BoardFocus : public FocusStop {
  Q_OBJECT

 public:
  explicit BoardFocus(QWidget* parent);

 signals:
  // Up and Down: the string drawn above or below the selected one.
  void stringStepRequested(int visualStep);  // -1 up, +1 down
  // Left and Right: the finger one place left or right as drawn.
  void fretStepRequested(int visualStep);  // -1 left, +1 right
  // Delete or X: mute or unmute the selected string.
  void muteRequested();
  // Space or Enter: the selected string to its next chord tone, as a click does.
  void clickRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
