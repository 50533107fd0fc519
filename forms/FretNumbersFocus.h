// The fret numbers under the board as one stop of Tab over them, which frames the
// number reached with the arrows. Space or Enter presses it,
// as a click on it does (the barre on that fret, or lifted when it is there
// already); Delete lifts the barre and works the chord out again, as a double
// click on the barre does. The mouse passes through it to the numbers below.
#pragma once

#include <QList>

#include "forms/FocusStop.h"

namespace velmora {

class FretNumbersFocus : public FocusStop {
  Q_OBJECT

 public:
  explicit FretNumbersFocus(QWidget* parent);

  // The numbers shown, fret 1 first: siblings of this widget, framed where they stand.
  void SetNumbers(const QList<QWidget*>& numbers);
  // The fret whose number is framed, 1 … the last shown.
  [[nodiscard]] int Current() const { return current_; }

 signals:
  void numberPressed(int fret);
  void barreLiftRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The number drawn next to the framed one in the arrow's direction; 0 at the edge.
  [[nodiscard]] int Neighbour(int visualStep) const;
  void Describe();

  QList<QWidget*> numbers_;
  int current_ = 1;
};

}  // namespace velmora
