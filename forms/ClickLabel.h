// A label that reports clicks and double clicks: the string numbers and the
// fret numbers under the board.
#pragma once

#include <QLabel>

namespace velmora {

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;  // as in TMyShape: a double click is one click and one double click
};

}  // namespace velmora
