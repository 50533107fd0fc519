#include "forms/SpeedButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <limits>

#include "forms/KeyboardKeys.h"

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

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter presses any button reached from the keyboard, as Space does.
    animateClick();
    return;
  }
  if (group() != nullptr && event->modifiers() == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (TSpeedButton* next = Neighbour(event->key())) {
          next->setFocus(event->key() == Qt::Key_Left || event->key() == Qt::Key_Up
                             ? Qt::BacktabFocusReason
                             : Qt::TabFocusReason);
        }
        return;
      default:
        break;
    }
  }
  QToolButton::keyPressEvent(event);
}

TSpeedButton* TSpeedButton::Neighbour(int key) const {
  // Left and Right go through the group in its order (the tonics by pitch, the
  // types as the panel lists them); Up and Down to the nearest button drawn
  // above or below.
  QList<TSpeedButton*> usable;
  for (QAbstractButton* b : group()->buttons()) {
    auto* button = qobject_cast<TSpeedButton*>(b);
    if (button != nullptr && button->isVisibleTo(parentWidget()) && button->isEnabled()) {
      usable.append(button);
    }
  }
  const auto self = usable.indexOf(const_cast<TSpeedButton*>(this));
  if (key == Qt::Key_Left) {
    return self > 0 ? usable.at(self - 1) : nullptr;
  }
  if (key == Qt::Key_Right) {
    return self >= 0 && self + 1 < usable.size() ? usable.at(self + 1) : nullptr;
  }
  const QPoint here = geometry().center();
  const auto inDirection = [&](const TSpeedButton* b) {
    const int dy = b->geometry().center().y() - here.y();
    return key == Qt::Key_Up ? dy < 0 : dy > 0;
  };
  // A neighbour in the group's order that stands above or below comes first:
  // up from a natural to its sharp, down from a sharp to its natural.
  for (const qsizetype step : {key == Qt::Key_Up ? 1 : -1, key == Qt::Key_Up ? -1 : 1}) {
    const qsizetype i = self + step;
    if (self >= 0 && i >= 0 && i < usable.size() && inDirection(usable.at(i))) {
      return usable.at(i);
    }
  }
  TSpeedButton* best = nullptr;
  int bestScore = std::numeric_limits<int>::max();
  for (TSpeedButton* b : usable) {
    if (b == this || !inDirection(b)) {
      continue;
    }
    const QPoint there = b->geometry().center();
    const int score = std::abs(there.y() - here.y()) + 2 * std::abs(there.x() - here.x());
    if (score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  return best;
}

void TSpeedButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (ShowsKeyboardFocus(*this)) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

namespace {

// While it lives the button's pictures are not drawn but asked for: enabling its updates again
// asks for one.
class DrawnLater {
 public:
  explicit DrawnLater(QWidget* widget) : widget_(widget) { widget_->setUpdatesEnabled(false); }
  DrawnLater(const DrawnLater&) = delete;
  DrawnLater& operator=(const DrawnLater&) = delete;
  ~DrawnLater() { widget_->setUpdatesEnabled(true); }

 private:
  QWidget* widget_;
};

}  // namespace

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
  const DrawnLater later(this);
  QToolButton::mousePressEvent(event);
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  const DrawnLater later(this);
  QToolButton::mouseReleaseEvent(event);
}

SpeedButtonGroup::SpeedButtonGroup(QObject* parent) : QButtonGroup(parent) {
  setExclusive(true);
  connect(this, &QButtonGroup::buttonToggled, this, &SpeedButtonGroup::FollowTheButtonDown);
}

void SpeedButtonGroup::FollowTheButtonDown() {
  // The group is one stop of Tab, at its button that is down, as a group of radio
  // buttons is; the arrows reach the others. Only the keyboard gives a choice
  // button the focus: a mouse click leaves the focus where it was.
  for (QAbstractButton* b : buttons()) {
    b->setFocusPolicy(b->isChecked() ? Qt::TabFocus : Qt::NoFocus);
  }
}

void SpeedButtonGroup::Add(TSpeedButton* button) {
  addButton(button, button->Tag());
  FollowTheButtonDown();
}

}  // namespace velmora
