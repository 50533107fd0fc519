/*
 * Makes labels, panels and speed buttons from declared values, creating each with `parent` as its
 * Qt parent and setting its name, look and place before the caller gets the pointer.
 */
#include "forms/DeclaredControls.h"

#include <QFrame>
#include <QLabel>

#include "forms/SpeedButton.h"

namespace velmora {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QPoint at,
                  const FontSpec& font) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFont(MakeFont(font));
  label->move(at);
  // Comes after setFont because the size is measured in the label's own font; the position set by
  // move stays.
  AutoSizeLabel(label);
  return label;
}

QFrame* MakePanel(QWidget* parent, const QString& name, const QRect& rect, int tag) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setGeometry(rect);
  panel->setProperty("Tag", tag);
  return panel;
}

TSpeedButton* MakeSpeedButton(QWidget* parent, const QString& name, const QString& caption, int tag,
                              const QRect& rect, const FontSpec& font) {
  auto* button = new TSpeedButton(name, caption, tag, parent);
  button->setFont(MakeFont(font));
  button->setGeometry(rect);
  return button;
}

}  // namespace velmora
