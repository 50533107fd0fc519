/*
 * Shows the engine's voicings as a row of clickable diagrams, one page at a time. The strip
 * changes nothing in the engine: clicks and the Page keys go out as signals, and TForm1 hands them
 * on to it. News comes back through ListChanged, which marks the strip stale and queues a refresh,
 * and LaidChanged, which turns to the page of the laid voicing. Both end in ShowPage, which
 * rewrites the diagrams, the count and the arrows.
 */
#include "forms/VoicingStrip.h"

#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "core/ChordEngine.h"
#include "diagram/DiagramOf.h"
#include "forms/DeclaredControls.h"
#include "forms/Fonts.h"
#include "forms/KeyboardKeys.h"
#include "forms/SpeedButton.h"
#include "forms/Utf8.h"

namespace velmora {

namespace {

constexpr FontSpec kHeading{FontFace::MsSansSerif, 15, true};
constexpr FontSpec kCountFont{FontFace::MsSansSerif, 13};
constexpr FontSpec kArrowFont{FontFace::MsSansSerif, 15};
// The fret numbers in the diagrams.
constexpr FontSpec kDiagramFont{FontFace::MsSansSerif, 11};

constexpr int kHeadingHeight = 24;
constexpr int kArrowWidth = 24;
constexpr int kGap = 6;
constexpr int kDiagramHeight = 112;

// Shared by sizeHint and paintEvent, so a diagram is measured with the same font it is drawn in.
diagram::Style DiagramStyle() {
  diagram::Style style;
  style.font = MakeFont(kDiagramFont);
  return style;
}

}  // namespace

// --- One diagram ------------------------------------------------------------------

VoicingButton::VoicingButton(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
}

void VoicingButton::ShowFingering(const diagram::Fingering& fingering) {
  fingering_ = fingering;
  update();
}

QSize VoicingButton::sizeHint() const {
  return diagram::NaturalSize(fingering_, DiagramStyle()).toSize();
}

void VoicingButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The inset of one pixel keeps the two-pixel outline, which is centred on the frame's edge,
  // inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (isChecked()) {
    // The voicing on the board stands out as the selected buttons of the window do.
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(40);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 4, 4);
  } else if (underMouse()) {
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
  }
  if (ShowsKeyboardFocus(*this)) {
    // Reached from the keyboard: Space lays this voicing.
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 4, 4);
  }
  diagram::Style style = DiagramStyle();
  style.ink = palette().color(QPalette::WindowText);
  diagram::Draw(painter, QRectF(rect()).adjusted(4, 4, -4, -4), fingering_, style);
}

// --- The strip ----------------------------------------------------------------------

VoicingStrip::VoicingStrip(const ChordEngine& engine, int width, QWidget* parent)
    : QFrame(parent), engine_(engine) {
  setObjectName(QStringLiteral("VoicingStrip"));
  title_ = MakeLabel(this, QStringLiteral("VoicingsLabel"), QStringLiteral("Варианты аппликатуры"),
                     {15, 0}, kHeading);
  count_ = MakeLabel(this, QStringLiteral("VoicingsCount"), QString(), {0, 2}, kCountFont);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  const QRect arrows(0, kHeadingHeight, kArrowWidth, kDiagramHeight);
  prev_ = MakeSpeedButton(this, QStringLiteral("VoicingsPrev"), QStringLiteral("◀"), 0, arrows,
                          kArrowFont);
  next_ = MakeSpeedButton(this, QStringLiteral("VoicingsNext"), QStringLiteral("▶"), 0,
                          arrows.translated(width - kArrowWidth, 0), kArrowFont);
  prev_->setToolTip(QStringLiteral("Предыдущие варианты"));
  next_->setToolTip(QStringLiteral("Следующие варианты"));
  // The arrows only turn pages, so they must not stay pressed after a click as a checkable button
  // would.
  for (TSpeedButton* b : {prev_, next_}) {
    b->setCheckable(false);
  }
  connect(prev_, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });

  const int left = kArrowWidth + kGap;
  const int span = width - 2 * left;
  // Both sides keep room for an arrow and a gap, 24 + 6 = 30 pixels. For a width of 600 and, say,
  // four diagrams, span is 540 and each gets (540 - 18) / 4 = 130 pixels; the remainder of the
  // division stays free on the right.
  const int diagramWidth = (span - (kPerPage - 1) * kGap) / kPerPage;
  for (int k = 0; k < kPerPage; ++k) {
    auto* d = new VoicingButton(this);
    d->setObjectName(QStringLiteral("Voicing%1").arg(k + 1));
    d->setGeometry(left + k * (diagramWidth + kGap), kHeadingHeight, diagramWidth, kDiagramHeight);
    // `k` is fixed for each button, but page_ is read at the click, so one button serves every
    // page. With four to a page, button 1 on page 2 (both from 0) gives index 9.
    connect(d, &QAbstractButton::clicked, this, [this, k] {
      emit voicingClicked(static_cast<std::size_t>(page_) * kPerPage + static_cast<std::size_t>(k));
    });
    diagrams_[static_cast<std::size_t>(k)] = d;
  }

  // Page Down and Page Up lay the next and the previous voicing on the board,
  // while the strip is shown.
  auto* down = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  auto* up = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  // The keys only pass the request on; the page turns when LaidChanged reports the new voicing.
  connect(down, &QShortcut::activated, this, &VoicingStrip::nextRequested);
  connect(up, &QShortcut::activated, this, &VoicingStrip::previousRequested);

  resize(width, kHeadingHeight + kDiagramHeight);
}

std::size_t VoicingStrip::Count() const {
  return engine_.Voicings().size();
}

int VoicingStrip::PageCount() const {
  // Rounds up: with four to a page, 9 voicings give (9 + 3) / 4 = 3 pages, and an empty list gives
  // 0.
  return static_cast<int>((Count() + kPerPage - 1) / kPerPage);
}

void VoicingStrip::ListChanged() {
  stale_ = true;
  // Several changes before control returns to the event loop lead to one refresh. The flag is
  // cleared before Refresh, so a change that comes later queues a new one.
  if (!refreshQueued_) {
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      refreshQueued_ = false;
      Refresh();
    });
  }
}

void VoicingStrip::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  Refresh();
}

void VoicingStrip::Refresh() {
  // A hidden strip works nothing out; it catches up when shown.
  if (!stale_ || isHidden()) {
    return;
  }
  stale_ = false;
  const auto laid = engine_.LaidVoicing();
  // A new list starts at the laid voicing's page, or at the first page when none is laid.
  ShowPage(laid ? static_cast<int>(*laid / kPerPage) : 0);
}

void VoicingStrip::LaidChanged() {
  // The page on display belongs to an old list here, so the full refresh takes over; the queued
  // one then finds stale_ cleared and does nothing.
  if (stale_) {
    Refresh();
    return;
  }
  const auto laid = engine_.LaidVoicing();
  // With nothing laid the user stays on the page being looked at, unlike in Refresh.
  ShowPage(laid ? static_cast<int>(*laid / kPerPage) : page_);
}

void VoicingStrip::ShowPage(int page) {
  const auto& list = engine_.Voicings();
  const std::size_t count = list.size();
  // Callers may pass a page out of range. The inner max keeps the upper bound at 0 for an empty
  // list, as std::clamp needs a lower bound no greater than the upper.
  page_ = std::clamp(page, 0, std::max(PageCount() - 1, 0));
  const std::size_t first = static_cast<std::size_t>(page_) * kPerPage;
  const auto laid = engine_.LaidVoicing();
  for (std::size_t k = 0; k < diagrams_.size(); ++k) {
    VoicingButton* d = diagrams_[k];
    const std::size_t index = first + k;
    // On a last page that is not full, the spare buttons are hidden and keep their old fingering.
    d->setVisible(index < count);
    if (index >= count) {
      continue;
    }
    const Voicing& v = list[index];
    d->ShowFingering(diagram::FingeringOfVoicing(v));
    d->setChecked(laid && *laid == index);
    const QString shape = Utf8(v.Shape());
    const QString frets = SpelledFrets(v);
    d->setToolTip(shape + QStringLiteral("\n") + frets);
    // The two texts go into one arg() call, so a percent sign followed by a digit in the first is
    // not taken as a place for the second.
    d->setAccessibleName(QStringLiteral("Вариант %1: %2, %3").arg(index + 1).arg(shape, frets));
  }
  // Positions are shown from 1: with 9 voicings, four to a page, the third page has first = 8 and
  // reads "9–9 из 9".
  count_->setText(count == 0 ? QStringLiteral("Нет вариантов")
                             : QStringLiteral("%1–%2 из %3")
                                   .arg(first + 1)
                                   .arg(std::min(first + kPerPage, count))
                                   .arg(count));
  // The label is sized to its new text before the move, which uses that width to keep its right
  // edge 4 pixels from the strip's.
  AutoSizeLabel(count_);
  count_->move(width() - count_->width() - 4, count_->y());
  prev_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < PageCount());
}

// --- Texts and drawings of one voicing ---------------------------------------------

QString SpelledFrets(const Voicing& voicing) {
  QStringList strings;
  // Goes from the highest string number down to string 1. Muting is tested before the fret, so a
  // silent string is never spelled as open or fretted; fret 3 on string 6 gives "струна 6 — лад
  // 3".
  for (int s = voicing.StringCount; s >= 1; --s) {
    const int fret = voicing.StringFret[s];
    strings << (voicing.IsMuted(s) ? QStringLiteral("струна %1 не звучит").arg(s)
                : fret == 0        ? QStringLiteral("струна %1 открытая").arg(s)
                            : QStringLiteral("струна %1 — лад %2").arg(s).arg(fret));
  }
  QString text = strings.join(QStringLiteral(", "));
  // A barre of 0 means there is none, and nothing is added.
  if (voicing.barre != 0) {
    text += QStringLiteral("; барре на %1 ладу").arg(voicing.barre);
  }
  return text;
}

}  // namespace velmora
