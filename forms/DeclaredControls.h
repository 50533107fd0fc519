// Small makers for the windows' controls: each takes the control's name,
// caption, position and font as the window's layout gives them.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "forms/Fonts.h"

class QFrame;
class QLabel;

namespace velmora {

class TSpeedButton;

// An auto-sized label at `at`.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QPoint at,
                  const FontSpec& font);

// A panel with a raised bevel; its tag holds the value it selects.
QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& rect, int tag);

TSpeedButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& caption, int tag,
                              const QRect& rect, const FontSpec& font);

// Any control made from its caption (a button, a check box, a group box) at `rect`.
template <typename Control>
Control* MakeControl(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& rect, const FontSpec& font) {
  auto* control = new Control(caption, parent);
  control->setObjectName(name);
  control->setFont(MakeFont(font));
  control->setGeometry(rect);
  return control;
}

}  // namespace velmora
