// Where the drawn fretboard puts its fret lines, fret numbers, finger markers and
// strings, for either orientation, 3 to 10 frets and six or seven strings. Plain
// arithmetic, so that the window and its tests share one set of rules.
#pragma once

namespace velmora {

// The board as the window declares it: the nut's vertical extent and width, the
// string lines' length and where they start, the finger markers' size.
struct BoardFrame {
  int nutTop = 209;
  int nutHeight = 148;
  int nutWidth = 6;
  int lineLeft = 46;     // Left of a string line as created
  int lineWidth = 273;   // every string line is this long in both orientations
  int markerWidth = 10;  // a finger marker and the barre marker
};

// The horizontal geometry one layout leaves behind.
struct BoardGeometry {
  int BoardLeft = 0;   // left end of the string lines as created
  int BoardRight = 0;  // x of the nut when the first fret is on the right
  int NutX = 0;        // current Left of the nut
  int BoardEndX = 0;   // x of the far end of the board
  // Distance between neighbouring fret lines: positive when the frets run
  // leftwards from the nut, negative when they run rightwards.
  int FretWidth = 0;
  // Left of a finger marker on fret 0; fret f sits FretWidth further on per fret.
  int FirstFretX = 0;

  [[nodiscard]] bool FirstFretOnRight() const { return NutX == BoardRight; }
  // Left of fret line i (1..FretCount); fret line 0 is the nut itself.
  [[nodiscard]] int FretLineLeft(int fret) const { return NutX - fret * FretWidth; }
  // Left of fret number i, and of a finger marker or the barre on fret i.
  [[nodiscard]] int MarkerLeft(int fret) const { return FirstFretX - fret * FretWidth; }
  [[nodiscard]] int FretLabelLeft(int fret) const { return MarkerLeft(fret); }
};

// BoardLeft and BoardRight from the frame, with the first fret on the right.
[[nodiscard]] BoardGeometry InitialGeometry(const BoardFrame& frame);

// Sets the orientation: NutX and BoardEndX take one of their two states.
void SetFirstFretOnLeft(BoardGeometry& geometry, bool onLeft);

// FretWidth and FirstFretX for `fretCount` frets between the nut and the board's
// end. Each finger marker is centred between fret line f - 1 and fret line f.
void LayoutFrets(BoardGeometry& geometry, int fretCount, const BoardFrame& frame);

// Top of string i's line. The strings share the nut's height, 12 pixels in
// from each end; string 1 is the top line with `firstStringOnTop`, else the bottom one.
[[nodiscard]] int StringTop(int string, int stringCount, bool firstStringOnTop,
                            const BoardFrame& frame);

// Left of every string line. With the first fret on the right the line runs from
// one nut's width left of the board to the nut's right edge; with the first
// fret on the left it starts at the nut's left edge.
[[nodiscard]] int StringLineLeft(const BoardGeometry& geometry, const BoardFrame& frame);

// The fret a click at `x` lands on, for a finger put exactly there: fret f
// between fret line f - 1 and fret line f; 0 on the nut or beyond it, away
// from the frets; the last fret shown beyond its own line.
[[nodiscard]] int FretAtX(const BoardGeometry& geometry, int fretCount, const BoardFrame& frame,
                          int x);

}  // namespace velmora
