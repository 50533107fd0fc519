// The drawn fretboard's place in the keyboard focus chain: an invisible widget
// over the board that takes the focus with Tab, draws a frame while it has it,
// and turns the board's keys into requests for the selected string. The mouse
// passes through it to the strings below.
#pragma once

#include <QWidget>

namespace velmora {

class BoardFocus : public QWidget {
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
  void focusChanged(bool hasFocus);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velmora
