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

int FretAtX(const BoardGeometry& geometry, int fretCount, const BoardFrame& frame, int x) {
  // Counted in the direction the frets ascend; the frets start past the nut's
  // far edge, which is its left edge when they run leftwards.
  const bool leftwards = geometry.FretWidth > 0;
  int fret = 0;
  for (int f = 1; f <= fretCount; ++f) {
    const int line = geometry.FretLineLeft(f - 1);
    const bool past = leftwards ? x < line : x >= line + (f == 1 ? frame.nutWidth : 0);
    if (!past) {
      break;
    }
    fret = f;
  }
  return fret;
}

}  // namespace velmora
