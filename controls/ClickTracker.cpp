/*
 * Filters one widget's events and turns those of the left button into click signals. pressed_
 * links a press to the release that follows, and that release clears it whether or not a click
 * results.
 */
#include "ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

namespace velmora {

ClickTracker::ClickTracker(QWidget* widget, SecondPress secondPress)
    : QObject(widget), widget_(widget), secondPress_(secondPress) {
  widget->installEventFilter(this);
}

bool ClickTracker::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (watched != widget_ ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
       type != QEvent::MouseButtonRelease)) {
    return false;
  }
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) {
    return false;
  }
  if (type == QEvent::MouseButtonPress ||
      (type == QEvent::MouseButtonDblClick && secondPress_ == SecondPress::StartsAClick)) {
    pressed_ = true;
  } else if (type == QEvent::MouseButtonDblClick) {
    // Qt sends press, release, double click, release. The first release has already given a click;
    // clearing the flag keeps the last from giving another.
    pressed_ = false;
    emit doubleClicked();
  } else {
    const bool click = pressed_ && widget_->rect().contains(mouse->position().toPoint());
    pressed_ = false;
    if (click) {
      emit clicked();
    }
  }
  return false;
}

}  // namespace velmora
