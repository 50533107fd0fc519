// TEditNumQX: a one-line edit for one number with a pair of arrow buttons at its right
// edge. It lets through only the characters the chosen kind of number can contain, steps
// the number with the arrows, the Up and Down keys and the mouse wheel, holds it within
// optional bounds when it is read or written, and writes it back with a fixed number of
// decimals and a comma as the decimal separator.
//
// Reading a text that is not a number (a lone "+", pasted garbage) never throws: Value()
// is empty and ValueError() gives the message to show, e.g. «"+" — не число». A step from
// such a text is refused; OnClick and OnStep are still raised and the text stays.
//
// Only the characters of the filter are typed; every other character, control characters
// from Ctrl+letter (Ctrl+C, Ctrl+V) among them, is dropped and goes on to the window, so
// Enter and Escape still reach a dialog's buttons. Shift+Insert and the context menu paste.
#pragma once

#include <cstdint>
#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "EditNumQXButtons.h"
#include "EditNumQXTypes.h"

class QLineEdit;
class QKeyEvent;

namespace velmora {

class TEditNumQX : public QWidget {
  Q_OBJECT

 public:
  // Starts 60 wide and 25 high, arrows 22 wide, text "0", no bounds, fltNatural, step 1,
  // no decimals. The parts are named "EditBox", "StepButtons", "StepUp" and "StepDown".
  explicit TEditNumQX(QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* EditBox() const { return editBox_; }
  [[nodiscard]] TENQXStepButtons* StepButtons() const { return stepButtons_; }

  // The number in the text, brought into MinValue..MaxValue while MaxValue > MinValue;
  // empty when the text is not a number. Reading never changes the text.
  [[nodiscard]] std::optional<double> Value() const;
  // Why Value() is empty, naming the text: «"+" — не число» (texts longer than 40
  // characters are cut short with "…"). Empty while the text is a number.
  [[nodiscard]] QString ValueError() const;
  // Brings the value into the bounds in force and writes it with Precision decimals.
  // A value that is not finite is refused: false, and the text stays as it was.
  bool SetValue(double value);

  // The bounds are in force only while MaxValue > MinValue. Setting one rewrites the text
  // when the number in it lies beyond the new bound; nothing else rewrites it.
  [[nodiscard]] double MinValue() const { return minValue_; }
  void SetMinValue(double value);
  [[nodiscard]] double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value);

  [[nodiscard]] double Step() const { return step_; }
  void SetStep(double step) { step_ = step; }
  // Decimals written by SetValue; a new precision shows only at the next write.
  [[nodiscard]] std::uint8_t Precision() const { return precision_; }
  void SetPrecision(std::uint8_t precision) { precision_ = precision; }

  // Changing the filter changes what may be typed from now on, never the text itself.
  [[nodiscard]] TFilter Filter() const { return filter_; }
  void SetFilter(TFilter filter);
  [[nodiscard]] const TCharSet& AllowedChars() const { return allowedChars_; }

  // Width of the arrows. A width below 5 or above the edit box's current width is
  // refused: false, and nothing changes.
  [[nodiscard]] int KeyWidth() const { return keyWidth_; }
  bool SetKeyWidth(int width);

  // Background of the edit box; at first the style's window colour.
  [[nodiscard]] QColor Color() const;
  void SetColor(const QColor& color);

  // The control's own font. Setting it makes the edit box show it (and ends ParentFont);
  // until then the edit box shows the font of the window the control sits in.
  [[nodiscard]] QFont Font() const { return font_; }
  void SetFont(const QFont& font);
  // While true the edit box follows the font of the window the control sits in; false
  // keeps the font it shows now.
  [[nodiscard]] bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);

  // While true the edit box is as high as its font needs and the control as high as the
  // edit box; while false the edit box is as high as the control.
  [[nodiscard]] bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  // Enables or disables the edit box and the arrows together; the control itself stays
  // enabled. A disabled control takes no steps from the mouse wheel.
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  void SetFocus();
  [[nodiscard]] bool Focused() const;

  void SyncHeight();
  void LayoutParts();

  // One step, as made by an arrow: OnClick, the step itself, the focus to the edit box,
  // OnStep. A step that would go below 0 while "-" may not be typed is refused.
  void StepClick(velmora::TENQXBtnType btn);

  [[nodiscard]] QSize sizeHint() const override;

 signals:
  // After every change of the text, typed or written. An emptied text becomes "0" at once,
  // so OnChange comes twice: first for the "0", then for the deletion.
  void OnChange(velmora::TEditNumQX* sender);
  // When the edit box is clicked, and at the start of every step.
  void OnClick(velmora::TEditNumQX* sender);
  // After each character typed into the edit box has been filtered, also when it was
  // dropped, and before the edit box takes it.
  void OnKeyPress(velmora::TEditNumQX* sender);
  // After every key pressed in the edit box (a Qt::Key code), once the Up and Down keys
  // have been handled; `key` is 0 when the key made a step. A handler may set it to 0 to
  // keep the key from the edit box. Connect it directly (the default), never queued.
  void OnKeyDown(velmora::TEditNumQX* sender, int& key, Qt::KeyboardModifiers shift);
  // At the end of every step, also when the step was refused.
  void OnStep(velmora::TEditNumQX* sender, velmora::TENQXBtnType btn);
  // When the focus enters or leaves the control from or to another control of the window.
  void OnEnter(velmora::TEditNumQX* sender);
  void OnExit(velmora::TEditNumQX* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  [[nodiscard]] bool BoundsInForce() const { return maxValue_ > minValue_; }
  [[nodiscard]] double Bounded(double value) const;
  // The number in the text without the bounds.
  [[nodiscard]] std::optional<double> TextNumber() const;
  void DoStep(TENQXBtnType btn);

  bool EditKeyPress(QKeyEvent* event);
  bool EditCharTyped(char16_t c, QKeyEvent* event);
  void EditTextChanged();
  void FitEditHeightToFont();
  // Places the parts for the control's current size; a hidden control gets its resize
  // event only when shown, so geometry-dependent setters run it themselves first.
  void PlaceParts();

  QLineEdit* editBox_;
  TENQXStepButtons* stepButtons_;
  double minValue_ = 0.0;
  double maxValue_ = 0.0;
  TFilter filter_ = TFilter::fltNatural;
  std::uint8_t precision_ = 0;
  int keyWidth_ = 22;
  double step_ = 1.0;
  QFont font_;
  bool parentFont_ = false;
  bool autoSize_ = true;
  bool enabled_ = true;
  TCharSet allowedChars_;
  QSize placedFor_;
};

}  // namespace velmora
