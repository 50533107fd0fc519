// A drawn shape that reports clicks and double clicks: the string lines, the
// finger markers and the barre marker. The fill stays solid white; only the
// outline's colour and style change.
#pragma once

#include <QColor>
#include <QWidget>

namespace velmora {

class TMyShape : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Rectangle, Circle };
  enum class Outline { Solid, Dotted };

  explicit TMyShape(Kind kind, QWidget* parent);

  [[nodiscard]] Kind ShapeKind() const { return kind_; }
  [[nodiscard]] QColor PenColor() const { return penColor_; }
  [[nodiscard]] Outline PenStyle() const { return outline_; }
  void SetPenColor(const QColor& color);
  void SetPenStyle(Outline outline);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  QColor penColor_ = Qt::black;
  Outline outline_ = Outline::Solid;
};

}  // namespace velmora
