// A flat button with a picture and a caption beside it, the two standing
// together in the middle of the button as on a speed button.
#pragma once

#include <QToolButton>

namespace velmora {

class PictureButton : public QToolButton {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent);

 protected:
  // The style draws a tool button's picture and caption from its left edge;
  // here the frame is drawn as the style has it and the pair goes in the middle.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
