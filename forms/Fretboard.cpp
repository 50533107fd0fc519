/*
 * Builds the board's controls once, for the largest number of strings and frets, and later moves,
 * shows, hides and recolours them. The fret lines, fret labels and rows come first, because the
 * barre marker, the focus stops and InitGeometry read them. Layout then needs the geometry and the
 * cursors, and after it the Show methods copy the engine's state onto the controls. The engine is
 * only read here: clicks and keys leave as signals, and the receiver decides what they do to the
 * chord.
 */
#include "forms/Fretboard.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "core/ChordEngine.h"
#include "forms/AccessibleNames.h"
#include "forms/BoardFocus.h"
#include "forms/ClickLabel.h"
#include "forms/Fonts.h"
#include "forms/FretNumbersFocus.h"
#include "forms/MyShape.h"
#include "forms/MyStrun.h"
#include "forms/SpeedButton.h"
#include "resources/Resources.h"

namespace velmora {

namespace {

// The nut is wider than the fret lines; the fret lines' widths vary a little,
// as hand-placed lines do.
constexpr std::array<int, FretLineCount + 1> kFretLineWidths = {6, 4, 4, 4, 4, 3, 3, 4, 3, 4, 3};
// A starting place for the nut and all fret lines; Layout moves them to the positions in
// geometry_.
constexpr int kDeclaredNutLeft = 400;
constexpr int kFretLabelTop = 361;
constexpr int kFretLabelHeight = 17;
constexpr int kNoteLabelLeft = 10;
// Blank pixels between a note name and its string line.
constexpr int kNoteLabelGap = 2;
// A note name is made no smaller than this to fit.
constexpr int kSmallestNoteLabelPixels = 9;
constexpr int kWindowFontPixels = 13;
constexpr int kStringNumberLeft = 315;
constexpr int kMuteButtonSide = 15;
constexpr int kMuteButtonGap = 10;
constexpr int kFingerMarkerSide = 10;
constexpr int kSoundingLineHeight = 2;
constexpr int kMutedLineHeight = 3;
constexpr int kPlainFretLabelPoints = 8;
constexpr int kBarreFretLabelPoints = 10;

// Indexed by fret number. Entry 0 belongs to the nut, which gets no label.
const std::array<const char*, FretLineCount + 1> kFretLabelCaptions = {
    "", " I   ", " II  ", "III", "IV", " V   ", "VI", "VII", "VIII", "IX", "X"};

// Changes a copy of the widget's palette, so its other colours stay as they were.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

// An unmarked string takes the caller's colour, so it follows the window's palette instead of a
// fixed black.
QColor ColorOf(StringMark mark, const QColor& normal) {
  switch (mark) {
    case StringMark::Red:
      return {255, 0, 0};
    case StringMark::Blue:
      return {0, 0, 255};
    case StringMark::Normal:
      break;
  }
  return normal;
}

}  // namespace

TFretboard::TFretboard(QWidget* board) : QObject(board), board_(board) {}

void TFretboard::CreateFretLines() {
  for (int i = 0; i <= FretLineCount; ++i) {
    auto* bevel = new QFrame(board_);
    bevel->setObjectName(QStringLiteral("Bevel%1").arg(i));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(1);
    bevel->setGeometry(kDeclaredNutLeft, frame_.nutTop, kFretLineWidths[i], frame_.nutHeight);
    // Visible up to the default count until the first Layout decides which lines are shown.
    bevel->setVisible(i <= kDefaultFretCount);
    FretLines[i] = bevel;
  }
}

void TFretboard::CreateFretLabels() {
  for (int i = 1; i <= FretLineCount; ++i) {
    auto* label = new ClickLabel(QString::fromUtf8(kFretLabelCaptions[i]), board_);
    label->setObjectName(QStringLiteral("Lab%1").arg(i));
    label->setFont(MakeFont({FontFace::TimesNewRoman, 15}));
    label->setCursor(Qt::PointingHandCursor);
    label->move(0, kFretLabelTop);
    AutoSizeLabel(label);
    label->resize(label->width(), kFretLabelHeight);
    label->setVisible(i <= kDefaultFretCount);
    // A double click sets the barre and lifts it again, as two clicks would.
    connect(label, &ClickLabel::clicked, this, [this, i] { emit fretLabelClicked(i); });
    connect(label, &ClickLabel::doubleClicked, this, [this, i] { emit fretLabelClicked(i); });
    FretLabels[i] = label;
  }
}

void TFretboard::RegisterCursors() {
  leftArrows_ = LeftArrowsCursor();
  rightArrows_ = RightArrowsCursor();
}

// The shape follows pointerId_, which Layout sets; the cursors must be registered before Layout
// puts one on the rows.
QCursor TFretboard::Pointer() const {
  return pointerId_ == kLeftArrowsPointer ? leftArrows_ : rightArrows_;
}

// Makes every row, the seventh included, so a change of guitar needs no new controls: Layout shows
// or hides the extra row. Struns is filled from index 1, to match the string numbers.
void TFretboard::CreateRows() {
  for (int i = 1; i <= kMaxStrings; ++i) {
    CreateRow(i);
  }
}

void TFretboard::CreateRow(int i) {
  // Creation order is drawing order: each marker above its line, every row above
  // the fret lines.
  auto* row = new TMyStrun(i, this);

  row->Struna = new TMyShape(TMyShape::Kind::Rectangle, board_);
  row->Struna->setObjectName(QStringLiteral("v%1").arg(i));
  row->Struna->setGeometry(frame_.lineLeft, 0, frame_.lineWidth, kSoundingLineHeight);
  row->Struna->SetPenColor(Qt::black);

  row->Perst = new TMyShape(TMyShape::Kind::Circle, board_);
  row->Perst->setObjectName(QStringLiteral("x%1").arg(i));
  row->Perst->resize(kFingerMarkerSide, kFingerMarkerSide);
  row->Perst->SetPenColor(Qt::red);

  row->Nota = new QLabel(board_);
  row->Nota->setObjectName(QStringLiteral("nota%1").arg(i));
  row->Nota->setAutoFillBackground(true);
  row->Nota->move(kNoteLabelLeft, 0);
  // The label has no text yet; an empty text is measured as one blank, which gives it the height
  // of a line.
  AutoSizeLabel(row->Nota);

  row->Change = new ClickLabel(QStringLiteral("   %1   ").arg(i), board_);
  row->Change->setObjectName(QStringLiteral("z%1").arg(i));
  row->Change->setAutoFillBackground(true);
  row->Change->move(kStringNumberLeft, 0);
  AutoSizeLabel(row->Change);

  // The mute button follows the string number's width, so it is placed after the caption.
  // A toggle in a group of its own, which may be all up: pressed = muted.
  row->Off = new TSpeedButton(QStringLiteral("off%1").arg(i), QString(), 0, board_);
  row->Off->setGeometry(row->Change->x() + row->Change->width() + kMuteButtonGap, 0,
                        kMuteButtonSide, kMuteButtonSide);
  row->Off->setIcon(MuteButtonIcon());
  row->Off->setIconSize({kMuteGlyphSize, kMuteGlyphSize});
  row->Off->setToolButtonStyle(Qt::ToolButtonIconOnly);

  // Both signals lead to stringClicked, so the second press of a quick pair still counts as a
  // step.
  for (TMyShape* shape : {row->Struna, row->Perst}) {
    connect(shape, &TMyShape::clicked, this, [this, i] { emit stringClicked(i); });
    connect(shape, &TMyShape::doubleClicked, this, [this, i] { emit stringClicked(i); });
  }
  connect(row->Change, &ClickLabel::clicked, this, [this, i] { emit stringClicked(i); });
  connect(row->Change, &ClickLabel::doubleClicked, this, [this, i] { emit stringClicked(i); });
  TSpeedButton* off = row->Off;
  connect(off, &QToolButton::clicked, this,
          [this, i](bool pressed) { emit muteClicked(i, pressed); });
  // The double click carries no state, so the button is asked for it when the signal arrives.
  connect(off, &TSpeedButton::doubleClicked, this,
          [this, i, off] { emit muteClicked(i, off->isChecked()); });

  // Ctrl+click and the right button, before the click tracking sees the press.
  for (QWidget* w : std::initializer_list<QWidget*>{row->Struna, row->Perst, row->Change}) {
    w->installEventFilter(this);
  }

  Struns[i] = row;
}

// Needs the fret lines and the first row: the marker is as tall as the nut and as wide as a finger
// marker, which lets ShowBarre place it with the same MarkerLeft as the fingers. It is made after
// the rows, so it is drawn above them.
void TFretboard::CreateBarreMarker() {
  BarreMarker = new TMyShape(TMyShape::Kind::Rectangle, board_);
  BarreMarker->setObjectName(QStringLiteral("BarreMarker"));
  BarreMarker->SetPenColor(Qt::red);
  BarreMarker->setGeometry(0, FretLines[0]->y(), Struns[1]->Perst->width(), FretLines[0]->height());
  BarreMarker->setToolTip(
      QStringLiteral("Двойной щелчок \"сбрасывает\" аккорд в исходное положение"));
  BarreMarker->setAccessibleDescription(BarreMarker->toolTip());
  BarreMarker->hide();
  connect(BarreMarker, &TMyShape::doubleClicked, this, &TFretboard::barreMarkerDoubleClicked);
}

// Until this runs, focus_ and numbersFocus_ are null; Layout and the Show methods check for that,
// so they may be called earlier.
void TFretboard::CreateBoardFocus() {
  focus_ = new BoardFocus(board_);
  // Between the strings the board's own background takes the clicks.
  board_->installEventFilter(this);
  connect(focus_, &BoardFocus::stringStepRequested, this, &TFretboard::StepSelection);
  connect(focus_, &BoardFocus::fretStepRequested, this, [this](int visualStep) {
    // The finger moves the way the arrow points: toward the body is up.
    const bool upIsLeft = geometry_.FretWidth > 0;
    // With a positive FretWidth a visual step of -1 goes out as +1, otherwise it goes out
    // unchanged.
    emit fretStepped(selected_, upIsLeft ? -visualStep : visualStep);
  });
  connect(focus_, &BoardFocus::muteRequested, this, [this] { emit muteToggled(selected_); });
  connect(focus_, &BoardFocus::clickRequested, this, [this] { emit stringClicked(selected_); });
  connect(focus_, &BoardFocus::focusChanged, this, [this] { ShowSelection(); });

  numbersFocus_ = new FretNumbersFocus(board_);
  connect(numbersFocus_, &FretNumbersFocus::numberPressed, this, &TFretboard::fretLabelClicked);
  connect(numbersFocus_, &FretNumbersFocus::barreLiftRequested, this, [this] {
    // As the barre's double click, and only while there is a barre to lift.
    if (shownBarre_.has_value() && shownBarre_->first != 0) {
      emit barreMarkerDoubleClicked();
    }
  });
  PlaceNumbersStop();
}

// Accepts any number and brings it into 1 … stringCount_. Layout calls it again with the old
// selection, so string 7 becomes 6 when a six-string guitar is laid out.
void TFretboard::SelectString(int string) {
  selected_ = std::clamp(string, 1, stringCount_);
  ShowSelection();
}

void TFretboard::StepSelection(int visualStep) {
  // String 1 is drawn at the bottom unless it is on top.
  SelectString(selected_ + (firstStringOnTop_ ? visualStep : -visualStep));
}

// Repaints every string number from the board's palette, so the one lit before loses its
// highlight. The loop takes in the hidden seventh row too, which therefore cannot come back lit.
// The highlighted background shows because these labels fill their own background.
void TFretboard::ShowSelection() {
  const bool keyboard = focus_ != nullptr && focus_->hasFocus();
  for (int s = 1; s <= kMaxStrings; ++s) {
    ClickLabel* number = Struns[s]->Change;
    const bool lit = keyboard && s == selected_;
    QPalette palette = board_->palette();
    if (lit) {
      palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
      palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    }
    number->setPalette(palette);
  }
  if (focus_ != nullptr) {
    // The stop is described with the selected string's spoken name, which ShowRowNames keeps up to
    // date.
    focus_->setAccessibleDescription(Struns[selected_]->Struna->accessibleName());
  }
}

void TFretboard::PlaceFocusStop() {
  // Around the note names, the strings, their numbers and mute buttons, and the fret numbers.
  QRect extent = FretLines[0]->geometry();
  for (int s = 1; s <= stringCount_; ++s) {
    const TMyStrun* row = Struns[s];
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{row->Nota, row->Struna, row->Change, row->Off}) {
      extent = extent.united(w->geometry());
    }
  }
  for (int f = 1; f <= fretCount_ && f <= FretLineCount; ++f) {
    extent = extent.united(FretLabels[f]->geometry());
  }
  focus_->setGeometry(extent.adjusted(-2, -2, 2, 2));
  // Raised so that the frame is drawn over the controls; the mouse still reaches them through the
  // stop.
  focus_->raise();
}

// Passes on the visible labels with fret 1 first, as FretNumbersFocus derives the fret from the
// place in the list. Called again when the labels move or change size, because the stop's
// rectangle is taken from theirs.
void TFretboard::PlaceNumbersStop() {
  if (numbersFocus_ == nullptr) {
    return;
  }
  QList<QWidget*> shown;
  for (int f = 1; f <= fretCount_ && f <= FretLineCount; ++f) {
    shown.append(FretLabels[f]);
  }
  numbersFocus_->SetNumbers(shown);
}

// Finds the string nearest to a point between the lines, or 0 when the point is beyond the ends of
// the lines or too far above or below them. Fewer than two strings also give 0, which keeps the
// division below from having a zero divisor.
int TFretboard::StringAt(QPoint at) const {
  if (stringCount_ < 2) {
    return 0;
  }
  const int spacing = (frame_.nutHeight - 24) / (stringCount_ - 1);
  int best = 0;
  // Reaches half the gap between strings. With a nut height of 174 and six strings the spacing is
  // 150 / 5 = 30 and the limit 16, so a point 15 pixels away counts and one 16 away does not. At
  // equal distances the lower string number wins, since only a smaller distance replaces it.
  int bestDistance = spacing / 2 + 1;
  for (int s = 1; s <= stringCount_; ++s) {
    const QRect line = Struns[s]->Struna->geometry();
    if (at.x() < line.left() || at.x() > line.right()) {
      continue;
    }
    const int distance = std::abs(at.y() - line.center().y());
    if (distance < bestDistance) {
      best = s;
      bestDistance = distance;
    }
  }
  return best;
}

// Sees the mouse events of the strings, fingers, string numbers and the board's background before
// they do. Returning true ends the event here; false lets it go on to the widget and its usual
// click handling.
bool TFretboard::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  // The cast is valid only because the other event types have already returned.
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (widget == nullptr) {
    return false;
  }
  if (type == QEvent::MouseButtonRelease) {
    // The release of a Ctrl+click must not finish a plain click as well.
    const bool taken = ctrlPress_ && mouse->button() == Qt::LeftButton;
    ctrlPress_ = ctrlPress_ && !taken;
    return taken;
  }
  // The event's position is relative to the widget that was hit, while the strings and frets are
  // measured on the board.
  const QPoint at = widget->mapTo(board_, mouse->position().toPoint());
  int string = 0;
  for (int s = 1; s <= stringCount_ && string == 0; ++s) {
    const TMyStrun* row = Struns[s];
    if (widget == row->Struna || widget == row->Perst || widget == row->Change) {
      string = s;
    }
  }
  if (widget == board_) {
    string = StringAt(at);
  }
  if (string == 0) {
    return false;
  }
  if (mouse->button() == Qt::RightButton) {
    // The second press of a double click arrives as a MouseButtonDblClick. It is swallowed without
    // another toggle, so a quick double right click mutes or unmutes once.
    if (type == QEvent::MouseButtonPress) {
      emit muteToggled(string);
    }
    return true;
  }
  // A string number stands at no fret, so Ctrl has no meaning there and the press goes on as an
  // ordinary click.
  const bool onString = widget != Struns[string]->Change;
  if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) != 0 &&
      onString) {
    // Remembered until the left button's release, which is then swallowed too.
    ctrlPress_ = true;
    emit fretChosen(string, FretAtX(geometry_, fretCount_, frame_, at.x()));
    return true;
  }
  return false;
}

// Run after the fret lines and rows exist and before Layout. The nut and the first row supply the
// measures for all, since every row is made with the same line and marker size.
void TFretboard::InitGeometry() {
  // The board takes its measures from the controls as they stand, not from constants.
  frame_.nutTop = FretLines[0]->y();
  frame_.nutHeight = FretLines[0]->height();
  frame_.nutWidth = FretLines[0]->width();
  frame_.lineLeft = Struns[1]->Struna->x();
  frame_.lineWidth = Struns[1]->Struna->width();
  frame_.markerWidth = Struns[1]->Perst->width();
  geometry_ = InitialGeometry(frame_);
}

// Changes geometry_ alone; the controls move at the next Layout. The qualified name is needed
// because this method hides the free function of the same name.
void TFretboard::SetFirstFretOnLeft(bool onLeft) {
  velmora::SetFirstFretOnLeft(geometry_, onLeft);
}

// Places everything that depends on the number of strings and frets and on the board's direction.
// The finger markers get only their height here; their fret, and whether they are seen, come from
// ShowRow, so the rows and the barre have to be shown again afterwards.
void TFretboard::Layout(int stringCount, int fretCount) {
  stringCount_ = stringCount;
  fretCount_ = fretCount;
  // Forgets what ShowBarre drew last; otherwise an unchanged barre would return early there and
  // stay at its old position.
  shownBarre_.reset();
  pointerId_ = geometry_.NutX > geometry_.BoardEndX ? kLeftArrowsPointer : kRightArrowsPointer;

  // All are hidden first, so that going from more frets to fewer leaves none behind.
  for (int i = 1; i <= FretLineCount; ++i) {
    FretLines[i]->hide();
    FretLabels[i]->hide();
  }
  FretLines[0]->move(geometry_.NutX, FretLines[0]->y());
  // Must come before the loop, which reads each fret's line and label position from geometry_.
  LayoutFrets(geometry_, fretCount, frame_);
  for (int i = 1; i <= fretCount; ++i) {
    FretLines[i]->move(geometry_.FretLineLeft(i), FretLines[i]->y());
    FretLines[i]->show();
    FretLabels[i]->move(geometry_.FretLabelLeft(i), FretLabels[i]->y());
    FretLabels[i]->show();
  }

  TMyStrun* seventh = Struns[7];
  const bool seven = stringCount == 7;
  // The marker is shown along with its row; ShowRow hides it again when the string is open or
  // muted.
  for (QWidget* w : std::initializer_list<QWidget*>{seventh->Off, seventh->Struna, seventh->Perst,
                                                    seventh->Nota, seventh->Change}) {
    w->setVisible(seven);
  }

  const QCursor pointer = Pointer();
  const int lineLeft = StringLineLeft(geometry_, frame_);
  for (int i = 1; i <= stringCount; ++i) {
    TMyStrun* row = Struns[i];
    const int top = StringTop(i, stringCount, firstStringOnTop_, frame_);
    row->Struna->move(lineLeft, top);
    // `top` is the string line's y. Subtracting half the height centres the marker on it: a marker
    // 10 high on a line at 100 starts at 95.
    row->Perst->move(row->Perst->x(), top - row->Perst->height() / 2);
    // Fitted before the move, since a change of font changes the height used for centring.
    FitNoteLabel(row->Nota);
    row->Nota->move(row->Nota->x(), top - row->Nota->height() / 2);
    row->Change->move(row->Change->x(), top - row->Change->height() / 2);
    row->Off->move(row->Off->x(), row->Change->y());
    for (QWidget* w : std::initializer_list<QWidget*>{row->Perst, row->Change, row->Struna}) {
      w->setCursor(pointer);
    }
  }
  // Last, because both stops take their rectangles from the controls placed above.
  if (focus_ != nullptr) {
    PlaceFocusStop();
    PlaceNumbersStop();
    SelectString(selected_);
  }
}

// Brings one row in line with the engine: line style, finger, note name, mute button and spoken
// names. A string number outside the rows is ignored.
void TFretboard::ShowRow(int string, const ChordEngine& engine) {
  if (string < 1 || string > kMaxStrings) {
    return;
  }
  const FretboardState& board = engine.Fretboard();
  TMyStrun* row = Struns[string];
  const bool muted = board.IsMuted(string);
  const int fret = board.StringFret[string];

  row->Struna->SetPenStyle(muted ? TMyShape::Outline::Dotted : TMyShape::Outline::Solid);
  row->Struna->resize(row->Struna->width(), muted ? kMutedLineHeight : kSoundingLineHeight);
  // The open string needs no finger.
  row->Perst->setVisible(!muted && fret >= 1);
  // A muted string has no fret to point at, so its hidden marker stays where it was.
  if (!muted) {
    row->Perst->move(geometry_.MarkerLeft(fret), row->Perst->y());
  }
  row->Nota->setText(QString::fromUtf8(engine.NoteName(board.VoicedNotes[string], string)));
  FitNoteLabel(row->Nota);
  // Centred on the line's present y, so the row stays where Layout put it even when the name's
  // font has changed.
  row->Nota->move(row->Nota->x(), row->Struna->y() - row->Nota->height() / 2);
  // setChecked does not emit clicked, so showing the state does not come back as a muteClicked.
  row->Off->setChecked(engine.Mutes().pressed[string]);
  ShowRowNames(string, engine);
}

// Puts the string's state into words for screen readers, which cannot tell it from the drawing.
// The line and its number share one name, so both say the same.
void TFretboard::ShowRowNames(int string, const ChordEngine& engine) {
  const FretboardState& board = engine.Fretboard();
  TMyStrun* row = Struns[string];
  const int fret = board.StringFret[string];
  const QString where =
      board.IsMuted(string)
          ? QStringLiteral("заглушена")
          : QStringLiteral("лад %1, %2").arg(fret).arg(SpokenNoteName(board.VoicedNotes[string]));
  const QString name = QStringLiteral("Струна %1: %2").arg(string).arg(where);
  row->Struna->setAccessibleName(name);
  row->Struna->setAccessibleDescription(
      QStringLiteral("Щелчок ставит струну на следующую ноту аккорда, Ctrl+щелчок — палец на "
                     "этот лад, правая кнопка глушит струну"));
  row->Change->setAccessibleName(name);
  row->Perst->setAccessibleName(QStringLiteral("Палец на струне %1, лад %2").arg(string).arg(fret));
  row->Off->setAccessibleName(QStringLiteral("Заглушить струну %1").arg(string));
  row->Off->setAccessibleDescription(
      QStringLiteral("Глушит струну; нажатая кнопка снова включает её"));
  // The board's stop repeats the selected string's name and would go on speaking the old fret if
  // it were not renewed here.
  if (focus_ != nullptr && string == selected_) {
    focus_->setAccessibleDescription(name);
  }
}

void TFretboard::FitNoteLabel(QLabel* label) const {
  // The name keeps its place left of the board. One too wide for the room
  // before the string line ("Соль#") is set in the narrow face, and smaller
  // still when even that is too wide.
  const int room = StringLineLeft(geometry_, frame_) - kNoteLabelGap - label->x();
  // A font sized in points reports a pixel size of -1; the window's usual size is used then.
  const int pixels =
      board_->font().pixelSize() > 0 ? board_->font().pixelSize() : kWindowFontPixels;
  // Starts from the board's font each time, so a short name gets the normal face back after a long
  // one.
  QFont font = board_->font();
  if (TextExtent(font, label->text()).width() > room) {
    FontSpec narrow{FontFace::NarrowSans, pixels};
    font = MakeFont(narrow);
    // From 13 pixels this takes at most four steps, down to 9. A name still too wide at that size
    // is left so.
    while (TextExtent(font, label->text()).width() > room &&
           narrow.pixelSize > kSmallestNoteLabelPixels) {
      --narrow.pixelSize;
      font = MakeFont(narrow);
    }
  }
  label->setFont(font);
  AutoSizeLabel(label);
}

// Sets both the pressed and the enabled state of every button, hidden row included; ShowRow renews
// only the pressed state of its own string.
void TFretboard::ShowMuteButtons(const ChordEngine& engine) {
  const MuteButtons& mutes = engine.Mutes();
  for (int s = 1; s <= kMaxStrings; ++s) {
    Struns[s]->Off->setChecked(mutes.pressed[s]);
    Struns[s]->Off->setEnabled(mutes.enabled[s]);
  }
}

// Returns at once when neither the barre nor the fret count has changed since the last call.
// Otherwise it first makes all the labels plain, which clears the previous barre's mark, and then
// sets off the new one. A barre on fret 3 of 5 leaves I, II, IV and V at 13 pixels and makes III
// red, bold and 17 pixels high.
void TFretboard::ShowBarre(const FretboardState& board) {
  const int fretCount = board.FretCount;
  const std::pair shown(static_cast<int>(board.BarreFret), fretCount);
  if (shownBarre_ == shown) {
    return;
  }
  shownBarre_ = shown;
  for (int i = 1; i <= fretCount && i <= FretLineCount; ++i) {
    ClickLabel* label = FretLabels[i];
    SetTextColor(label, Qt::black);
    label->setFont(MakeFont({FontFace::TimesNewRoman, PointsToPixels(kPlainFretLabelPoints)}));
    label->setToolTip(QStringLiteral("Установить барре на этом ладу"));
    label->setAccessibleName(QStringLiteral("Лад %1").arg(i));
    label->setAccessibleDescription(label->toolTip());
    AutoSizeLabel(label);
  }
  const int barre = board.BarreFret;
  if (barre == 0) {
    BarreMarker->hide();
    // The labels' sizes may have changed even when no barre is left, so the stop is placed again
    // before returning.
    PlaceNumbersStop();
    return;
  }
  // Guards the label array, as the barre's fret may lie beyond the last label.
  if (barre <= FretLineCount) {
    ClickLabel* label = FretLabels[barre];
    // The hint and its spoken form change together, because pressing the number now takes the
    // barre off.
    label->setToolTip(QStringLiteral("Снять барре"));
    label->setAccessibleDescription(label->toolTip());
    SetTextColor(label, Qt::red);
    label->setFont(
        MakeFont({FontFace::TimesNewRoman, PointsToPixels(kBarreFretLabelPoints), true}));
    AutoSizeLabel(label);
  }
  // Only x changes; the height and y given at creation span the nut.
  BarreMarker->move(geometry_.MarkerLeft(barre), BarreMarker->y());
  BarreMarker->setAccessibleName(QStringLiteral("Барре на ладу %1").arg(barre));
  // A barre beyond the last fret shown is kept (every string stays muted), but
  // its fret is not drawn, so neither is the marker.
  BarreMarker->setVisible(barre <= fretCount);
  PlaceNumbersStop();
}

// Colours the note name and the line of each string in use by its mark. Unmarked strings are
// coloured too, so the red or blue of an earlier verdict does not stay.
void TFretboard::ShowVerdict(const ChordEngine& engine) {
  const Verdict& verdict = engine.CurrentVerdict();
  const QColor normal = board_->palette().color(QPalette::WindowText);
  for (int s = 1; s <= engine.Fretboard().StringCount; ++s) {
    const QColor color = ColorOf(verdict.marks[s], normal);
    SetTextColor(Struns[s]->Nota, color);
    Struns[s]->Struna->SetPenColor(color);
  }
}

}  // namespace velmora
