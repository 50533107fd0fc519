#include "forms/MyShape.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "controls/ClickTracker.h"

namespace velmora {

// The press that starts a double click reports the double click instead, so a
// double click gives one click and one double click.
TMyShape::TMyShape(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  ReportClicks(this);
}

void TMyShape::SetPenColor(const QColor& color) {
  if (penColor_ != color) {
    penColor_ = color;
    update();
  }
}

void TMyShape::SetPenStyle(Outline outline) {
  if (outline_ != outline) {
    outline_ = outline;
    update();
  }
}

void TMyShape::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QPen pen(penColor_);
  // One pixel of the declared layout, so that on a dense screen a 2-pixel
  // string stays solid rather than becoming two hairlines.
  pen.setWidth(1);
  if (outline_ == Outline::Dotted) {
    // Three pixels on, three off: a muted string reads as a broken line, not a faint one.
    pen.setDashPattern({3.0, 3.0});
  }
  painter.setPen(pen);
  painter.setBrush(Qt::white);
  if (kind_ == Kind::Circle) {
    const int side = std::min(width(), height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(QRectF((width() - side) / 2.0 + 0.5, (height() - side) / 2.0 + 0.5,
                               side - 1.0, side - 1.0));
  } else {
    painter.drawRect(0, 0, width() - 1, height() - 1);
  }
}

}  // namespace velmora
