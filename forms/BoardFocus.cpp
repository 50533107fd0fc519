#include "forms/BoardFocus.h"

#include <QKeyEvent>
#include <QPainter>

#include "forms/KeyboardKeys.h"

namespace velmora {

BoardFocus::BoardFocus(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Board"));
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QStringLiteral("Гриф"));
}

void BoardFocus::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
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
  if (LetterAtKey(*event) == 'X') {
    emit muteRequested();
    return;
  }
  // Every other key goes on to the window: the letters of the tonic, the digits of the types.
  QWidget::keyPressEvent(event);
}

void BoardFocus::paintEvent(QPaintEvent* /*event*/) {
  // Nothing is drawn unless the board was reached from the keyboard: the
  // board looks as it always has to the mouse.
  if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
    return;
  }
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Highlight));
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void BoardFocus::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  emit focusChanged(true);
}

void BoardFocus::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
  emit focusChanged(false);
}

}  // namespace velmora
