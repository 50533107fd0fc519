// Speed buttons: flat checkable buttons. In a group exactly one is down: a click
// presses it and releases the others, a click on the one already down leaves it
// down and is reported again, a disabled one ignores clicks, and hiding one does
// not release it. A mute button is a toggle of its own that also reports double clicks.
#pragma once

#include <QButtonGroup>
#include <QString>
#include <QToolButton>

#include "forms/Fonts.h"

class QRect;

namespace velmora {

class TSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  TSpeedButton(const QString& name, const QString& caption, int tag, QWidget* parent);

  [[nodiscard]] int Tag() const { return property("Tag").toInt(); }

 signals:
  void doubleClicked();

 protected:
  // The double click is reported before the second press, which then toggles
  // and clicks as any press does.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A group whose buttons report their tags: exactly one button is down.
class SpeedButtonGroup : public QButtonGroup {
  Q_OBJECT

 public:
  explicit SpeedButtonGroup(QObject* parent);
  void Add(TSpeedButton* button);
};

}  // namespace velmora
