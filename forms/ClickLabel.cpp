#include "forms/ClickLabel.h"

#include "controls/ClickTracker.h"

namespace velmora {

// A double click is one click and one double click.
ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  ReportClicks(this);
}

}  // namespace velmora
