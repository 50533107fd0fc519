// Small makers for the window's declared controls: each takes the control's
// name, caption, position and font as the declaration gives them.
#pragma once

#include <QRect>
#include <QString>

#include "forms/Fonts.h"

class QFrame;
class QLabel;
class QWidget;

namespace velmora {

class TSpeedButton;

// An auto-sized label at `at`.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QPoint at,
                  const FontSpec& font);

// A panel with a raised bevel; its tag holds the value it selects.
QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& rect, int tag);

TSpeedButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& caption, int tag,
                              const QRect& rect, const FontSpec& font);

}  // namespace velmora
