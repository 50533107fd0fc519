// Tells clicks from the mouse events a widget receives. A click is a press of the
// left button on the widget and its release over the widget; pressed there but let
// go elsewhere is no click, as with any button. Other buttons play no part.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace velmora {

class ClickTracker : public QObject {
  Q_OBJECT

 public:
  // The second press of a double click either reports the double click, and no
  // click follows it, or counts as a press of its own, so that a double click
  // gives two clicks.
  enum class SecondPress { ReportsDoubleClick, StartsAClick };

  // Watches `widget`, whose child it becomes; the widget still receives every event.
  explicit ClickTracker(QWidget* widget, SecondPress secondPress = SecondPress::ReportsDoubleClick);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  SecondPress secondPress_;
  bool pressed_ = false;
};

// Makes `widget` emit its own clicked() and doubleClicked() signals.
template <typename Widget>
void ReportClicks(Widget* widget) {
  auto* tracker = new ClickTracker(widget);
  QObject::connect(tracker, &ClickTracker::clicked, widget, &Widget::clicked);
  QObject::connect(tracker, &ClickTracker::doubleClicked, widget, &Widget::doubleClicked);
}

}  // namespace velmora
