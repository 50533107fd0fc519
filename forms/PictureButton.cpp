#include "forms/PictureButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace velmora {

namespace {

// What the style puts between a tool button's picture and its caption.
constexpr int kPictureGap = 4;

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);

  QStyleOptionToolButton frame = option;
  frame.text.clear();
  frame.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, frame);

  // The label's room as the style gives it, narrowed to the pair and centred.
  const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const QRect room =
      style()
          ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this)
          .adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
  const int pairWidth =
      std::min(room.width(), option.iconSize.width() + kPictureGap +
                                 option.fontMetrics.horizontalAdvance(option.text) + kPictureGap);
  option.rect =
      QRect(room.x() + (room.width() - pairWidth) / 2, room.y(), pairWidth, room.height());
  painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

}  // namespace velmora
