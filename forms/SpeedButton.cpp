#include "forms/SpeedButton.h"

#include <QMouseEvent>

namespace velmora {

TSpeedButton::TSpeedButton(const QString& name, const QString& caption, int tag, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(name);
  setText(caption);
  setProperty("Tag", tag);
  setAutoRaise(true);
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    emit doubleClicked();
  }
  QToolButton::mouseDoubleClickEvent(event);
}

SpeedButtonGroup::SpeedButtonGroup(QObject* parent) : QButtonGroup(parent) {
  setExclusive(true);
}

void SpeedButtonGroup::Add(TSpeedButton* button) {
  addButton(button, button->Tag());
}

}  // namespace velmora
