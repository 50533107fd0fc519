// Windows on a screen with less room than they need: a window is as large as its
// content, and only where the screen's free area is smaller as large as that area,
// its content scrolling.
#pragma once

#include <QObject>
#include <QSize>

class QDialog;
class QScrollArea;
class QWidget;

namespace velmora {

// The size for a window whose content is `whole` on a free area of `room`: a scroll
// bar in one direction takes room from the other.
[[nodiscard]] QSize FitToRoom(QSize whole, QSize room, int scrollBarExtent);

// The room a shown or yet unshown window has on its screen, without its frame.
[[nodiscard]] QSize RoomFor(const QWidget& window);

// A dialog's content in a scroll area that fills it: the controls are children of
// `Content()`, at the places they would have in the dialog itself. The dialog is as large
// as the content, and fitted to its screen again when it shows.
class DialogScroll : public QObject {
  Q_OBJECT

 public:
  explicit DialogScroll(QDialog* dialog);

  [[nodiscard]] QWidget* Content() const { return content_; }
  [[nodiscard]] QScrollArea* Area() const { return area_; }
  // The content's whole size, once its controls are in place.
  void SetContentSize(QSize size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fit();

  QDialog* dialog_;
  QScrollArea* area_;
  QWidget* content_;
};

}  // namespace velmora
