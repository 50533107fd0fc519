// The drawn fretboard: the nut and fret lines, the fret numbers, the seven string
// rows and the barre marker, placed for the current orientation, fret count and
// string count, and redrawn from the chord engine's state.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <array>
#include <optional>
#include <utility>

#include "core/Defaults.h"
#include "core/Tuning.h"
#include "forms/FretboardGeometry.h"

class QFrame;
class QLabel;
class QWidget;

namespace velmora {

class BoardFocus;
class FretNumbersFocus;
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
  // Builds the rows of strings 1 to 7.
  void CreateRows();
  void CreateBarreMarker();
  // The board's stop in the keyboard focus chain, above every other control of it.
  void CreateBoardFocus();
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
  [[nodiscard]] BoardFocus* FocusStop() const { return focus_; }
  // The fret numbers' stop of Tab, after the board's.
  [[nodiscard]] FretNumbersFocus* NumbersStop() const { return numbersFocus_; }

  // --- The keyboard's string ---------------------------------------------------
  // The string the board's keys act on; its number is drawn highlighted while
  // the board has the keyboard focus.
  [[nodiscard]] int SelectedString() const { return selected_; }
  void SelectString(int string);

 protected:
  // Ctrl+click on a string and a right click on a string, its marker or its number.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void stringClicked(int string);
  // `pressed` is the mute button's state after the click toggled it.
  void muteClicked(int string, bool pressed);
  void fretLabelClicked(int fret);
  void barreMarkerDoubleClicked();
  // Ctrl+click on string `string` at fret `fret`.
  void fretChosen(int string, int fret);
  // A right click on a string, or Delete on the board: as the string's mute button does.
  void muteToggled(int string);
  // Left and Right on the board: `step` frets up (toward the body) or down.
  void fretStepped(int string, int step);

 private:
  void CreateRow(int string);
  // What a screen reader says for the row: "Струна 2: лад 1, До".
  void ShowRowNames(int string, const ChordEngine& engine);
  // Sizes a note label to its name and sets it in a face that fits before the string line.
  void FitNoteLabel(QLabel* label) const;
  [[nodiscard]] QCursor Pointer() const;
  // The string whose line is nearest to `at` on the board (in the board's
  // coordinates), within half the distance to its neighbours; 0 for none.
  [[nodiscard]] int StringAt(QPoint at) const;
  // The string drawn `visualStep` lines below (+) or above (-) the selected one.
  void StepSelection(int visualStep);
  void ShowSelection();
  void PlaceFocusStop();
  void PlaceNumbersStop();
  int stringCount_ = kDefaultStringCount;
  int fretCount_ = kDefaultFretCount;
  int selected_ = 1;
  BoardFocus* focus_ = nullptr;
  FretNumbersFocus* numbersFocus_ = nullptr;
  // A Ctrl+click's press was taken: its release and double click are taken too.
  bool ctrlPress_ = false;

  QWidget* board_;
  BoardFrame frame_;
  BoardGeometry geometry_;
  bool firstStringOnTop_ = false;
  int pointerId_ = kLeftArrowsPointer;
  // The barre fret and the fret count the fret labels and the marker show, until the next
  // layout: most chords change neither, and restyling ten labels was a fifth of a click.
  std::optional<std::pair<int, int>> shownBarre_;
  QCursor leftArrows_;
  QCursor rightArrows_;

  PerString<TMyStrun*> Struns{};                            // row i belongs to string i
  std::array<QFrame*, FretLineCount + 1> FretLines{};       // [0] is the nut
  std::array<ClickLabel*, FretLineCount + 1> FretLabels{};  // [1..10]; [0] unused
  TMyShape* BarreMarker = nullptr;
};

}  // namespace velmora
