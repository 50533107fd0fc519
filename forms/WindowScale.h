// How large the program's windows are drawn: "Настройки → Масштаб". The whole
// program is drawn at the chosen scale by Qt's own high-DPI scaling, which
// multiplies every position, size, font and pen and draws text and lines at the
// screen's full resolution; at 100 % nothing is changed. Qt takes the factor
// only before the application object exists, so a new scale shows at the next start.
#pragma once

#include <QByteArray>

namespace velmora {

// The value QT_SCALE_FACTOR is to have for `percent`, given the value the
// environment has (empty when unset): the user's own factor multiplied by the
// chosen scale; empty when nothing is to change.
[[nodiscard]] QByteArray ScaleFactorFor(int percent, const QByteArray& environment);

// Sets QT_SCALE_FACTOR for `percent`; call before the application object is made.
void ApplyWindowScale(int percent);

}  // namespace velmora
