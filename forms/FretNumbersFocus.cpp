/*
 * Moves a frame over the fret labels with the arrow keys and reports presses as signals, leaving
 * the barre itself to the receiver. `current_` is a fret number counted from 1, so the label is at
 * `current_ - 1` in the list.
 */
#include "forms/FretNumbersFocus.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "forms/KeyboardKeys.h"

namespace velmora {

FretNumbersFocus::FretNumbersFocus(QWidget* parent)
    : FocusStop(QStringLiteral("FretNumbers"), QStringLiteral("Номера ладов"), parent) {}

void FretNumbersFocus::SetNumbers(const QList<QWidget*>& numbers) {
  numbers_ = numbers;
  // Keeps the framed fret within a shorter list: fret 9 becomes 7 when seven numbers are left. An
  // empty list gives 1.
  current_ = std::clamp(current_, 1, std::max(1, static_cast<int>(numbers_.size())));
  QRect extent;
  for (const QWidget* number : numbers_) {
    extent = extent.united(number->geometry());
  }
  // The margin leaves room for the frame, which is drawn slightly outside the label.
  setGeometry(extent.adjusted(-3, -2, 3, 2));
  raise();
  Describe();
  update();
}

// Goes by screen position, so it works whichever side fret 1 is on. With fret 1 at x 300 and fret
// 2 at 250, Left gives (250 - 300) * -1 = 50, a candidate; the smallest positive distance wins.
int FretNumbersFocus::Neighbour(int visualStep) const {
  if (numbers_.isEmpty()) {
    return 0;
  }
  const int x = numbers_.at(current_ - 1)->x();
  int best = 0;
  for (int fret = 1; fret <= numbers_.size(); ++fret) {
    const int distance = (numbers_.at(fret - 1)->x() - x) * visualStep;
    if (distance > 0 && (best == 0 || distance < (numbers_.at(best - 1)->x() - x) * visualStep)) {
      best = fret;
    }
  }
  return best;
}

void FretNumbersFocus::keyPressEvent(QKeyEvent* event) {
  if (HasCommandModifier(*event)) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (const int fret = Neighbour(event->key() == Qt::Key_Left ? -1 : +1); fret != 0) {
        current_ = fret;
        Describe();
        update();
      }
      return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!numbers_.isEmpty()) {
        emit numberPressed(current_);
      }
      return;
    case Qt::Key_Delete:
      emit barreLiftRequested();
      return;
    default:
      // The letters of the tonic and the digits of the types go on to the window.
      QWidget::keyPressEvent(event);
  }
}

void FretNumbersFocus::paintEvent(QPaintEvent* /*event*/) {
  if (!FramesFocus() || numbers_.isEmpty()) {
    return;
  }
  const QWidget* number = numbers_.at(current_ - 1);
  QPainter painter(this);
  // The labels are siblings, so their positions are in the parent's coordinates and must be
  // mapped.
  DrawFrame(painter, QRect(mapFromParent(number->pos()), number->size()).adjusted(-2, -1, 1, 0));
}

void FretNumbersFocus::Describe() {
  if (!numbers_.isEmpty()) {
    const QWidget* number = numbers_.at(current_ - 1);
    setAccessibleDescription(number->accessibleName() + QStringLiteral(": ") +
                             number->accessibleDescription());
  }
}

}  // namespace velmora
