// The pair of arrow buttons at the right edge of the numeric edit. It keeps no position of
// its own: each click is only reported, and the edit decides what a step does.
#pragma once

#include <QWidget>

#include "EditNumQXTypes.h"

class QToolButton;

namespace velmora {

class TENQXStepButtons : public QWidget {
  Q_OBJECT

 public:
  explicit TENQXStepButtons(QWidget* parent);

  [[nodiscard]] QToolButton* UpButton() const { return up_; }
  [[nodiscard]] QToolButton* DownButton() const { return down_; }

 signals:
  // One click of an arrow, repeated while the arrow is held down.
  void Clicked(velmora::TENQXBtnType btn);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace velmora
