#include "EditNumQXButtons.h"

#include <QResizeEvent>
#include <QToolButton>

namespace velmora {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  // Clicking an arrow leaves the focus in the edit box, as the edit expects.
  button->setFocusPolicy(Qt::NoFocus);
  // Held down, an arrow keeps stepping, as a spin button does.
  button->setAutoRepeat(true);
  return button;
}

}  // namespace

TENQXStepButtons::TENQXStepButtons(QWidget* parent)
    : QWidget(parent),
      up_(MakeArrow(this, Qt::UpArrow, "StepUp")),
      down_(MakeArrow(this, Qt::DownArrow, "StepDown")) {
  connect(up_, &QToolButton::clicked, this, [this] { emit Clicked(TENQXBtnType::bt_Next); });
  connect(down_, &QToolButton::clicked, this, [this] { emit Clicked(TENQXBtnType::bt_Prev); });
}

void TENQXStepButtons::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The upper arrow takes the upper half; with an odd height the lower one gets the extra pixel.
  const int upHeight = height() / 2;
  up_->setGeometry(0, 0, width(), upHeight);
  down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

}  // namespace velmora
