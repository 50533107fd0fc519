// Speed buttons: flat checkable buttons. In a group exactly one is down: a click
// presses it and releases the others, a click on the one already down leaves it
// down and is reported again, a disabled one ignores clicks, and hiding one does
// not release it. A mute button is a toggle of its own that also reports double clicks.
// A button of a group takes the keyboard focus with Tab; the arrow keys move the
// focus within its group without pressing anything, Space or Enter presses it.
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
  // Qt draws a button the moment it is pressed and again the moment it is released, before it
  // reports the click: the chord clicked, and its sound, would wait for both pictures. They
  // are asked for instead and drawn a moment later, with whatever else the click changed.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A frame around a button reached from the keyboard.
  void paintEvent(QPaintEvent* event) override;

 private:
  // The group's button the arrow `key` leads to; none at the group's edge.
  [[nodiscard]] TSpeedButton* Neighbour(int key) const;
};

// A group whose buttons report their tags: exactly one button is down.
class SpeedButtonGroup : public QButtonGroup {
  Q_OBJECT

 public:
  explicit SpeedButtonGroup(QObject* parent);
  void Add(TSpeedButton* button);

 private:
  void FollowTheButtonDown();
};

}  // namespace velmora
