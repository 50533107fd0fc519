/*
 * Gives Tab a place to land without taking part in mouse handling. Each focus change repaints the
 * widget, so that a derived class's frame appears or goes, and then reports the new state through
 * focusChanged. Derived classes ask FramesFocus before calling DrawFrame.
 */
#include "forms/FocusStop.h"

#include <QPainter>

#include "forms/KeyboardKeys.h"

namespace velmora {

FocusStop::FocusStop(const QString& name, const QString& accessibleName, QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(accessibleName);
}

bool FocusStop::FramesFocus() const {
  return ShowsKeyboardFocus(*this);
}

void FocusStop::DrawFrame(QPainter& painter, const QRect& frame) const {
  QPen pen(palette().color(QPalette::Highlight));
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
}

void FocusStop::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  emit focusChanged(true);
}

void FocusStop::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
  emit focusChanged(false);
}

}  // namespace velmora
