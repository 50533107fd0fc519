#include "EditNumQX.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QResizeEvent>
#include <QWheelEvent>

#include "ClickTracker.h"
#include "EditNumQXText.h"

namespace velmora {

namespace {

constexpr int kInitialWidth = 60;
constexpr int kInitialEditHeight = 25;
constexpr int kInitialKeyWidth = 22;
constexpr int kMinKeyWidth = 5;
constexpr qsizetype kLongestTextInMessage = 40;
constexpr char16_t kBackspace = 8;

// The character a key gives, as a character the edit could take: printable text, and the
// control characters of Backspace, Enter, Escape and Ctrl with a letter. Keys that give no
// character (arrows, Delete, Home, Tab, function keys) and Alt or Meta combinations are
// left to the edit box as keys.
std::optional<char16_t> TypedChar(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
    return std::nullopt;
  }
  if (key == Qt::Key_Backspace) {
    return kBackspace;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    return u'\r';
  }
  if (key == Qt::Key_Escape) {
    return u'\x1b';
  }
  if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
    return static_cast<char16_t>(key - Qt::Key_A + 1);
  }
  const QString text = event.text();
  if (text.size() == 1 && text.at(0).unicode() >= u' ' && text.at(0).unicode() != u'\x7f') {
    return text.at(0).unicode();
  }
  return std::nullopt;
}

// A font that no longer follows the window's font.
QFont Pinned(QFont font) {
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

}  // namespace

TEditNumQX::TEditNumQX(QWidget* parent)
    : QWidget(parent),
      editBox_(new QLineEdit(this)),
      stepButtons_(new TENQXStepButtons(this)),
      allowedChars_(AllowedCharsFor(TFilter::fltNatural)) {
  editBox_->setObjectName(QStringLiteral("EditBox"));
  stepButtons_->setObjectName(QStringLiteral("StepButtons"));
  // Typed text reaches the edit box only through the character filter below, so the
  // ways round it that a number field has no use for are closed.
  editBox_->setAttribute(Qt::WA_InputMethodEnabled, false);
  editBox_->setAcceptDrops(false);
  editBox_->setGeometry(0, 0, kInitialWidth - kInitialKeyWidth, kInitialEditHeight);
  resize(kInitialWidth, kInitialEditHeight);
  setFocusProxy(editBox_);
  font_ = font();

  stepButtons_->setGeometry(kInitialWidth - kInitialKeyWidth, 0, kInitialKeyWidth,
                            kInitialEditHeight);
  SyncHeight();
  LayoutParts();
  PlaceParts();
  connect(stepButtons_, &TENQXStepButtons::Clicked, this, &TEditNumQX::StepClick);
  SetValue(0.0);

  connect(editBox_, &QLineEdit::textChanged, this, &TEditNumQX::EditTextChanged);
  editBox_->installEventFilter(this);
  // A double click on the edit box is two clicks.
  auto* clicks = new ClickTracker(editBox_, ClickTracker::SecondPress::StartsAClick);
  connect(clicks, &ClickTracker::clicked, this, [this] { emit OnClick(this); });
}

std::optional<double> TEditNumQX::TextNumber() const {
  return ParseNumberText(editBox_->text().toStdString());
}

double TEditNumQX::Bounded(double value) const {
  return BoundsInForce() ? std::clamp(value, minValue_, maxValue_) : value;
}

std::optional<double> TEditNumQX::Value() const {
  const auto number = TextNumber();
  if (!number) {
    return std::nullopt;
  }
  return Bounded(*number);
}

QString TEditNumQX::ValueError() const {
  if (TextNumber()) {
    return {};
  }
  QString shown = editBox_->text();
  if (shown.size() > kLongestTextInMessage) {
    qsizetype cut = kLongestTextInMessage;
    if (shown.at(cut - 1).isHighSurrogate()) {
      --cut;
    }
    shown = shown.left(cut) + QStringLiteral("…");
  }
  return QStringLiteral("\"%1\" — не число").arg(shown);
}

bool TEditNumQX::SetValue(double value) {
  if (!std::isfinite(value)) {
    return false;
  }
  editBox_->setText(QString::fromStdString(FormatNumberText(Bounded(value), precision_)));
  return true;
}

void TEditNumQX::SetMaxValue(double value) {
  maxValue_ = value;
  const auto number = TextNumber();
  if (BoundsInForce() && number && *number > maxValue_) {
    SetValue(maxValue_);
  }
}

void TEditNumQX::SetMinValue(double value) {
  minValue_ = value;
  const auto number = TextNumber();
  if (BoundsInForce() && number && *number < minValue_) {
    SetValue(minValue_);
  }
}

void TEditNumQX::SetFilter(TFilter filter) {
  filter_ = filter;
  allowedChars_ = AllowedCharsFor(filter);
}

bool TEditNumQX::SetKeyWidth(int width) {
  if (size() != placedFor_) {
    PlaceParts();
  }
  if (width < kMinKeyWidth || width > editBox_->width()) {
    return false;
  }
  keyWidth_ = width;
  stepButtons_->setGeometry(this->width() - width, stepButtons_->y(), width,
                            stepButtons_->height());
  editBox_->resize(this->width() - width, editBox_->height());
  return true;
}

QColor TEditNumQX::Color() const {
  return editBox_->palette().color(QPalette::Base);
}

void TEditNumQX::SetColor(const QColor& color) {
  QPalette palette = editBox_->palette();
  palette.setColor(QPalette::Base, color);
  editBox_->setPalette(palette);
}

void TEditNumQX::SetFont(const QFont& font) {
  font_ = font;
  parentFont_ = false;
  editBox_->setFont(Pinned(font));
  FitEditHeightToFont();
  SyncHeight();
  LayoutParts();
}

void TEditNumQX::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  // An empty font resolves nothing, so the edit box inherits through this control, which
  // never sets a font of its own and so shows the window's.
  editBox_->setFont(parentFont ? QFont() : Pinned(editBox_->font()));
  FitEditHeightToFont();
  SyncHeight();
  LayoutParts();
}

void TEditNumQX::SetAutoSize(bool autoSize) {
  const bool switchedOn = autoSize && !autoSize_;
  autoSize_ = autoSize;
  if (switchedOn) {
    FitEditHeightToFont();
  }
  SyncHeight();
  LayoutParts();
  updateGeometry();
}

void TEditNumQX::SetEnabled(bool enabled) {
  enabled_ = enabled;
  editBox_->setEnabled(enabled);
  stepButtons_->setEnabled(enabled);
}

void TEditNumQX::SetFocus() {
  editBox_->setFocus(Qt::OtherFocusReason);
}

bool TEditNumQX::Focused() const {
  return editBox_->hasFocus();
}

void TEditNumQX::SyncHeight() {
  if (autoSize_) {
    resize(width(), editBox_->height());
  } else {
    editBox_->resize(editBox_->width(), height());
  }
}

void TEditNumQX::LayoutParts() {
  stepButtons_->setGeometry(stepButtons_->x(), 0, stepButtons_->width(), height());
}

void TEditNumQX::PlaceParts() {
  placedFor_ = size();
  SyncHeight();
  LayoutParts();
  stepButtons_->move(width() - stepButtons_->width(), 0);
  editBox_->resize(std::max(0, width() - stepButtons_->width()), editBox_->height());
}

void TEditNumQX::FitEditHeightToFont() {
  if (autoSize_) {
    editBox_->resize(editBox_->width(), editBox_->sizeHint().height());
  }
}

QSize TEditNumQX::sizeHint() const {
  return {kInitialWidth, editBox_->height()};
}

void TEditNumQX::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceParts();
}

void TEditNumQX::StepClick(TENQXBtnType btn) {
  emit OnClick(this);
  DoStep(btn);
  SetFocus();
  emit OnStep(this, btn);
}

void TEditNumQX::DoStep(TENQXBtnType btn) {
  const int caret =
      editBox_->hasSelectedText() ? editBox_->selectionStart() : editBox_->cursorPosition();
  // A text that is not a number gives nothing to step from; the step is refused.
  if (const auto value = Value()) {
    const double x = btn == TENQXBtnType::bt_Next ? *value + step_ : *value - step_;
    if (x >= 0.0 || allowedChars_.test('-')) {
      SetValue(x);
    }
  }
  editBox_->setCursorPosition(caret);
}

void TEditNumQX::wheelEvent(QWheelEvent* event) {
  // Only a turn of the vertical wheel is a step; a touchpad's begin and end markers carry
  // no turn and a sideways scroll is not ours, so both go on to the window.
  const int delta = event->angleDelta().y();
  if (!enabled_ || delta == 0) {
    event->ignore();
    return;
  }
  event->accept();
  StepClick(delta > 0 ? TENQXBtnType::bt_Next : TENQXBtnType::bt_Prev);
}

bool TEditNumQX::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editBox_) {
    return QWidget::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      return EditKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::FontChange:
      FitEditHeightToFont();
      SyncHeight();
      LayoutParts();
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // Switching windows or opening a context menu is no move of the focus between
      // controls.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        if (event->type() == QEvent::FocusIn) {
          emit OnEnter(this);
        } else {
          emit OnExit(this);
        }
      }
      break;
    }
    default:
      break;
  }
  return false;
}

bool TEditNumQX::EditKeyPress(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers shift = event->modifiers();
  if (!(shift & Qt::ShiftModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    StepClick(key == Qt::Key_Up ? TENQXBtnType::bt_Next : TENQXBtnType::bt_Prev);
    key = 0;
  }
  emit OnKeyDown(this, key, shift);
  if (key == 0) {
    event->accept();
    return true;
  }
  if (const auto c = TypedChar(*event)) {
    return EditCharTyped(*c, event);
  }
  return false;
}

bool TEditNumQX::EditCharTyped(char16_t c, QKeyEvent* event) {
  bool drop = c > 255 || !allowedChars_.test(c);
  bool toComma = false;
  const QString text = editBox_->text();
  if (!drop && !text.isEmpty()) {
    const int caret =
        editBox_->hasSelectedText() ? editBox_->selectionStart() : editBox_->cursorPosition();
    if ((c == u'+' || c == u'-') && caret != 0) {
      drop = true;
    } else if (c == u',' || c == u'.') {
      drop = text.contains(u',');
      toComma = !drop && c == u'.';
    }
  }
  emit OnKeyPress(this);
  if (drop) {
    // Not taken here, the key goes on to the window: Enter still presses the default
    // button and Escape the cancel button.
    event->ignore();
    return true;
  }
  if (toComma) {
    editBox_->insert(QStringLiteral(","));
    event->accept();
    return true;
  }
  return false;
}

void TEditNumQX::EditTextChanged() {
  if (editBox_->text().isEmpty()) {
    editBox_->setText(QStringLiteral("0"));
  }
  emit OnChange(this);
}

}  // namespace velmora
