/*
 * Combines the chosen percentage with the environment's factor and exports the product.
 */
#include "forms/WindowScale.h"

#include <QtGlobal>

namespace velmora {

QByteArray ScaleFactorFor(int percent, const QByteArray& environment) {
  if (percent == 100 || percent <= 0) {
    return {};
  }
  bool ok = false;
  double own = environment.toDouble(&ok);
  // Unset, unreadable or non-positive values count as 1.
  if (!ok || own <= 0) {
    own = 1.0;
  }
  // 150 percent over an environment factor of 1.25 gives "1.875".
  return QByteArray::number(own * percent / 100.0, 'g', 6);
}

void ApplyWindowScale(int percent) {
  const QByteArray factor = ScaleFactorFor(percent, qgetenv("QT_SCALE_FACTOR"));
  if (!factor.isEmpty()) {
    qputenv("QT_SCALE_FACTOR", factor);
  }
}

}  // namespace velmora
