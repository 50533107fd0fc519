/*
 * Turns key presses on the focused board into signals and changes no fingering itself. Keys it
 * does not use, or that come with a command modifier, go to QWidget's handler, which ignores them
 * so that they travel on to the parent.
 */
#include "forms/BoardFocus.h"

#include <QKeyEvent>
#include <QPainter>

#include "forms/KeyboardKeys.h"

namespace velmora {

BoardFocus::BoardFocus(QWidget* parent)
    : FocusStop(QStringLiteral("Board"), QStringLiteral("Гриф"), parent) {}

void BoardFocus::keyPressEvent(QKeyEvent* event) {
  if (HasCommandModifier(*event)) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
      emit stringStepRequested(-1);
      return;
    case Qt::Key_Down:
      emit stringStepRequested(+1);
      return;
    case Qt::Key_Left:
      emit fretStepRequested(-1);
      return;
    case Qt::Key_Right:
      emit fretStepRequested(+1);
      return;
    case Qt::Key_Delete:
      emit muteRequested();
      return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit clickRequested();
      return;
    default:
      break;
  }
  // Tested apart from the switch because LetterAtKey works on the whole event rather than on key()
  // alone.
  if (LetterAtKey(*event) == 'X') {
    emit muteRequested();
    return;
  }
  // Every other key goes on to the window: the letters of the tonic, the digits of the types.
  QWidget::keyPressEvent(event);
}

void BoardFocus::paintEvent(QPaintEvent* /*event*/) {
  if (FramesFocus()) {
    QPainter painter(this);
    // One pixel short at the right and bottom, as an outline reaches that much further than its
    // rectangle.
    DrawFrame(painter, rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace velmora
