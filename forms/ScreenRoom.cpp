/*
 * Sizes a window to its content or, where the screen is smaller, to the free area with scroll
 * bars. DialogScroll puts the content in a scroll area and refits the dialog when its content size
 * is set, when it shows and when it changes screen.
 */
#include "forms/ScreenRoom.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace velmora {

// For content 800x600, a room of 1000x500 and a bar of 16, the height is cut to 500 and the width
// grows to 816, so the vertical bar covers no content.
QSize FitToRoom(QSize whole, QSize room, int scrollBarExtent) {
  QSize size = whole.boundedTo(room);
  if (size.height() < whole.height()) {
    size.setWidth(std::min(room.width(), whole.width() + scrollBarExtent));
  }
  if (size.width() < whole.width()) {
    size.setHeight(std::min(room.height(), whole.height() + scrollBarExtent));
  }
  return size;
}

QSize RoomFor(const QWidget& window) {
  const QScreen* screen = window.screen();
  // Without a screen the limit is Qt's largest widget size, which in practice cuts nothing.
  if (screen == nullptr) {
    return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  }
  // The frame that the window manager draws around the window, once it is known.
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QMargins frame =
      window.isVisible() ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                    outer.right() - inner.right(), outer.bottom() - inner.bottom())
                         : QMargins();
  return screen->availableGeometry().marginsRemoved(frame).size();
}

DialogScroll::DialogScroll(QDialog* dialog)
    : QObject(dialog), dialog_(dialog), area_(new QScrollArea(dialog)), content_(new QWidget) {
  area_->setObjectName(dialog->objectName() + QStringLiteral("Scroll"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setFocusPolicy(Qt::NoFocus);
  // The scroll area takes ownership of content_ here.
  area_->setWidget(content_);
  dialog->installEventFilter(this);
}

void DialogScroll::SetContentSize(QSize size) {
  // Fit reads the content's size, so it must be set first.
  content_->setFixedSize(size);
  Fit();
}

bool DialogScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == QEvent::Show) {
    Fit();
    // On another screen the room is another.
    if (QWindow* window = dialog_->windowHandle(); window != nullptr) {
      // The native window exists by the time of the Show event; UniqueConnection keeps repeated
      // shows from adding further connections.
      connect(window, &QWindow::screenChanged, this, &DialogScroll::Fit, Qt::UniqueConnection);
    }
  }
  return QObject::eventFilter(watched, event);
}

void DialogScroll::Fit() {
  const int bar = dialog_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
  const QSize size = FitToRoom(content_->size(), RoomFor(*dialog_), bar);
  dialog_->setFixedSize(size);
  // No layout manages the area, so it is resized by hand along with the dialog.
  area_->setGeometry(0, 0, size.width(), size.height());
}

}  // namespace velmora
