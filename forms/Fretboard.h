// The drawn fretboard: the nut and fret lines, the fret numbers, the seven string
// rows and the barre marker, placed for the current orientation, fret count and
// string count, and redrawn from the chord engine's state.
#pragma once

#include <QCursor>
#include <QObject>
#include <array>
#include <functional>

#include "core/Tuning.h"
#include "forms/FretboardGeometry.h"

class QFrame;
class QLabel;
class QWidget;

namespace velmora {

class ChordEngine;
class ClickLabel;
class TMyShape;
class TMyStrun;
struct FretboardState;

// The pointers over the strings, registered under these ids: the arrows point
// the way the frets ascend.
inline constexpr int kLeftArrowsPointer = 6;   // first fret on the right
inline constexpr int kRightArrowsPointer = 7;  // first fret on the left

// Besides the nut there are this many fret lines, and as many fret numbers.
inline constexpr int FretLineCount = 10;

class TFretboard : public QObject {
  Q_OBJECT

 public:
  // `board` is the window's client area, which holds every control of the fretboard.
  explicit TFretboard(QWidget* board);

  // --- Controls that stand on every board ---------------------------------------
  // Bevel0 (the nut) to Bevel10, and the fret numbers Lab1 to Lab10.
  void CreateFretLines();
  void CreateFretLabels();

  // --- The window's creation, in this order ------------------------------------
  void RegisterCursors();
  // Builds the rows of strings 1 to 7; `afterEachRow` runs once a row is complete.
  void CreateRows(const std::function<void()>& afterEachRow);
  void CreateBarreMarker();
  // BoardLeft and BoardRight from the controls as created; first fret on the right.
  void InitGeometry();

  // --- Settings of the layout --------------------------------------------------
  void SetFirstFretOnLeft(bool onLeft);
  [[nodiscard]] bool FirstFretOnLeft() const { return !geometry_.FirstFretOnRight(); }
  void SetFirstStringOnTop(bool onTop) { firstStringOnTop_ = onTop; }
  [[nodiscard]] bool FirstStringOnTop() const { return firstStringOnTop_; }

  // Places the fret lines, fret numbers and string rows. The chord is not
  // recomputed here: the engine's own layout follows.
  void Layout(int stringCount, int fretCount);

  // --- Drawing what the engine reports ---------------------------------------
  void ShowRow(int string, const ChordEngine& engine);
  void ShowMuteButtons(const ChordEngine& engine);
  void ShowBarre(const FretboardState& board);
  void ShowVerdict(const ChordEngine& engine);

  // --- What the layout left ------------------------------------------------------
  [[nodiscard]] const BoardGeometry& Geometry() const { return geometry_; }
  [[nodiscard]] const BoardFrame& Frame() const { return frame_; }
  [[nodiscard]] int PointerId() const { return pointerId_; }
  [[nodiscard]] TMyStrun* Strun(int string) const { return Struns[string]; }
  [[nodiscard]] QFrame* FretLine(int fret) const { return FretLines[fret]; }
  [[nodiscard]] ClickLabel* FretLabel(int fret) const { return FretLabels[fret]; }
  [[nodiscard]] TMyShape* Barre() const { return BarreMarker; }

 signals:
  void stringClicked(int string);
  // `pressed` is the mute button's state after the click toggled it.
  void muteClicked(int string, bool pressed);
  void fretLabelClicked(int fret);
  void barreMarkerDoubleClicked();

 private:
  void CreateRow(int string);
  // Sizes a note label to its name and sets it in a face that fits before the string line.
  void FitNoteLabel(QLabel* label) const;
  [[nodiscard]] QCursor Pointer() const;

  QWidget* board_;
  BoardFrame frame_;
  BoardGeometry geometry_;
  bool firstStringOnTop_ = false;
  int pointerId_ = kLeftArrowsPointer;
  QCursor leftArrows_;
  QCursor rightArrows_;

  PerString<TMyStrun*> Struns{};                            // row i belongs to string i
  std::array<QFrame*, FretLineCount + 1> FretLines{};       // [0] is the nut
  std::array<ClickLabel*, FretLineCount + 1> FretLabels{};  // [1..10]; [0] unused
  TMyShape* BarreMarker = nullptr;
};

}  // namespace velmora
