#include "forms/FretboardGeometry.h"

namespace velmora {

BoardGeometry InitialGeometry(const BoardFrame& frame) {
  BoardGeometry g;
  g.BoardLeft = frame.lineLeft;
  g.BoardRight = frame.lineLeft + frame.lineWidth - 2 * frame.nutWidth;
  SetFirstFretOnLeft(g, false);
  return g;
}

void SetFirstFretOnLeft(BoardGeometry& geometry, bool onLeft) {
  geometry.NutX = onLeft ? geometry.BoardLeft : geometry.BoardRight;
  geometry.BoardEndX = onLeft ? geometry.BoardRight : geometry.BoardLeft;
}

void LayoutFrets(BoardGeometry& geometry, int fretCount, const BoardFrame& frame) {
  // Both divisions keep their fractions and the results are truncated toward
  // zero, so three frets on the left give -2 for -2.5, not -3.
  const double span = geometry.NutX - geometry.BoardEndX;
  geometry.FretWidth = static_cast<int>(span / fretCount);
  geometry.FirstFretX =
      static_cast<int>(geometry.NutX + geometry.FretWidth / 2.0 - frame.markerWidth / 2.0);
}

int StringTop(int string, int stringCount, bool firstStringOnTop, const BoardFrame& frame) {
  const double step = (frame.nutHeight - 24) / static_cast<double>(stringCount - 1);
  if (firstStringOnTop) {
    return static_cast<int>(step * (string - 1) + (frame.nutTop + 12));
  }
  return static_cast<int>((frame.nutTop + frame.nutHeight - 12) - step * (string - 1));
}

int StringLineLeft(const BoardGeometry& geometry, const BoardFrame& frame) {
  return geometry.FirstFretOnRight() ? geometry.BoardLeft - frame.nutWidth : geometry.NutX;
}

}  // namespace velmora
