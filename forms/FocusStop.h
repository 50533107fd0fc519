// A stop of Tab over controls that the mouse reaches directly (the board, the fret
// numbers): an invisible widget that takes the keyboard focus and lets the mouse pass
// through to the controls below. It draws its frame only while it has the focus and was
// reached from the keyboard, so to the mouse the window looks as it always has.
#pragma once

#include <QWidget>

class QPainter;

namespace velmora {

class FocusStop : public QWidget {
  Q_OBJECT

 public:
  FocusStop(const QString& name, const QString& accessibleName, QWidget* parent);

 signals:
  void focusChanged(bool hasFocus);

 protected:
  // Whether the frame is to be drawn now.
  [[nodiscard]] bool FramesFocus() const;
  // The dashed frame of a control reached from the keyboard.
  void DrawFrame(QPainter& painter, const QRect& frame) const;

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velmora
