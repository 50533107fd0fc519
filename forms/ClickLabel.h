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
};

}  // namespace velmora
