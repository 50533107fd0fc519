/*
 * Builds the guitar tuner dialog and the cents bar inside it, and turns detected frequencies into
 * text, colours and a highlighted string. Showing the dialog starts the tuner in the shared
 * listening object and hiding it stops it; in between, its readings arrive by signal and are
 * worked out in one handler. That handler updates the bar before redrawing the strip of string
 * buttons, because the strip takes its in-tune colour from the bar. The guitar last drawn is kept,
 * so a changed string count or letter for Си is noticed at the next reading. Source choice and
 * reference tones are passed on to the listening object and to a callback.
 */
#include "forms/TunerWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "core/ChordNaming.h"
#include "forms/Listening.h"
#include "forms/Utf8.h"
#include "listen/NotePitch.h"

namespace velmora {

namespace {

// How long the last note stays on show once the string has fallen silent.
constexpr qint64 kHoldMs = 1500;
// Half a semitone each way. Larger deviations are clamped, so the needle rests at the end of the
// bar instead of leaving it.
constexpr double kMeterRangeCents = 50.0;
const QColor kInTuneColor(0, 160, 0);
const QColor kOutOfTuneColor(200, 0, 0);

}  // namespace

CentsMeter::CentsMeter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TunerMeter"));
  setMinimumSize(240, 48);
}

// The stored value is already clamped to the bar. This does not disturb InTune(), whose 5-cent
// limit lies well inside the 50-cent range.
void CentsMeter::SetCents(bool valid, double cents) {
  valid_ = valid;
  cents_ = std::clamp(cents, -kMeterRangeCents, kMeterRangeCents);
  update();
}

void CentsMeter::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF bar(8, 18, width() - 16, 14);
  // Maps -50 cents to the left edge, 0 to the middle and +50 to the right. In a widget 360 wide
  // the bar starts at 8 and is 344 wide, so 0 falls at 180 and +5 at 197.2.
  const auto xOf = [&bar](double cents) {
    return bar.left() + (cents + kMeterRangeCents) / (2 * kMeterRangeCents) * bar.width();
  };
  p.fillRect(bar, palette().color(QPalette::Base));
  // The band where the string is in tune.
  p.fillRect(
      QRectF(QPointF(xOf(-kInTuneCents), bar.top()), QPointF(xOf(kInTuneCents), bar.bottom())),
      QColor(170, 230, 170));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(bar);
  // A tick every 10 cents, with the one at zero twice as long.
  for (int c = -50; c <= 50; c += 10) {
    const double x = xOf(c);
    p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + (c == 0 ? 8 : 4)));
  }
  p.drawText(QRectF(0, bar.bottom() + 6, width(), 14), Qt::AlignLeft, QStringLiteral("−50"));
  p.drawText(QRectF(0, bar.bottom() + 6, width(), 14), Qt::AlignHCenter, QStringLiteral("0"));
  p.drawText(QRectF(0, bar.bottom() + 6, width(), 14), Qt::AlignRight, QStringLiteral("+50"));
  // The scale is drawn even without a reading; only the needle is left out.
  if (!valid_) {
    return;
  }
  const double x = xOf(cents_);
  QPen needle(InTune() ? kInTuneColor : kOutOfTuneColor, 4);
  p.setPen(needle);
  p.drawLine(QPointF(x, 4), QPointF(x, bar.bottom() + 2));
}

// `listening` is kept by reference and must outlive the window. Both callbacks are called without
// a test for empty, and `guitar` is already called in here, so it must be ready by then.
TunerWindow::TunerWindow(Listening& listening, std::function<TunedGuitar()> guitar,
                         std::function<void(int)> playReference, QWidget* parent)
    : QDialog(parent),
      listening_(listening),
      guitar_(std::move(guitar)),
      playReference_(std::move(playReference)) {
  setObjectName(QStringLiteral("TunerWindow"));
  setWindowTitle(QStringLiteral("Настройка гитары"));
  auto* layout = new QVBoxLayout(this);

  auto* sourceRow = new QHBoxLayout;
  auto* sourceCaption = new QLabel(QStringLiteral("Источник звука:"), this);
  source_ = new QComboBox(this);
  source_->setObjectName(QStringLiteral("TunerSource"));
  source_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  sourceCaption->setBuddy(source_);
  sourceRow->addWidget(sourceCaption);
  sourceRow->addWidget(source_, 1);
  layout->addLayout(sourceRow);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("TunerStatus"));
  status_->setWordWrap(true);
  layout->addWidget(status_);

  auto* reading = new QGridLayout;
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("TunerNote"));
  QFont big = note_->font();
  big.setPointSize(big.pointSize() * 3);
  big.setBold(true);
  note_->setFont(big);
  note_->setMinimumWidth(110);
  note_->setAlignment(Qt::AlignCenter);
  string_ = new QLabel(this);
  string_->setObjectName(QStringLiteral("TunerString"));
  frequency_ = new QLabel(this);
  frequency_->setObjectName(QStringLiteral("TunerFrequency"));
  centsText_ = new QLabel(this);
  centsText_->setObjectName(QStringLiteral("TunerCents"));
  QFont mid = centsText_->font();
  mid.setPointSize(mid.pointSize() * 3 / 2);
  centsText_->setFont(mid);
  reading->addWidget(note_, 0, 0, 3, 1);
  reading->addWidget(string_, 0, 1);
  reading->addWidget(frequency_, 1, 1);
  reading->addWidget(centsText_, 2, 1);
  layout->addLayout(reading);

  meter_ = new CentsMeter(this);
  layout->addWidget(meter_);

  // Fills strip_, so it has to run before the loop below puts the buttons into the row.
  BuildStrip();
  auto* stripRow = new QHBoxLayout;
  // The highest string number goes in first, which puts the lowest-sounding string at the left.
  for (int s = kMaxStrings; s >= 1; --s) {
    stripRow->addWidget(strip_[s]);
  }
  layout->addLayout(stripRow);

  auto* a4Row = new QHBoxLayout;
  auto* a4Caption = new QLabel(QStringLiteral("Ля первой октавы (A4):"), this);
  a4_ = new QSpinBox(this);
  a4_->setObjectName(QStringLiteral("TunerA4"));
  a4_->setRange(static_cast<int>(listen::kMinA4), static_cast<int>(listen::kMaxA4));
  a4_->setValue(static_cast<int>(listen::kDefaultA4));
  a4_->setSuffix(QStringLiteral(" Гц"));
  a4Caption->setBuddy(a4_);
  a4Row->addWidget(a4Caption);
  a4Row->addWidget(a4_);
  a4Row->addStretch(1);
  layout->addLayout(a4Row);

  // `activated` is sent for a choice by the user, not for setCurrentIndex(), so refilling the list
  // in ShowSources() does not choose a source again.
  connect(source_, &QComboBox::activated, this, [this](int index) {
    listening_.ChooseSource(source_->itemData(index).toString().toStdString());
  });
  connect(&listening_, &Listening::availabilityChanged, this, [this] {
    ShowSources();
    ShowAvailability();
  });
  connect(&listening_, &Listening::tunerReading, this, &TunerWindow::ShowReading);
  shownGuitar_ = guitar_();
  ShowStrip();
  ShowSources();
  ShowAvailability();
  Clear();
}

// Makes buttons for the largest guitar once; ShowStrip() later hides those the guitar in use
// lacks. Index 0 of strip_ stays unused, as strings count from 1.
void TunerWindow::BuildStrip() {
  for (int s = 1; s <= kMaxStrings; ++s) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("TunerString%1").arg(s));
    button->setMinimumSize(40, 40);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, s] { playReference_(s); });
    strip_[s] = button;
  }
}

// Redraws the strip from shownGuitar_, tunedString_ and the meter, so all three must be up to date
// first. A tunedString_ of 0 matches no button and leaves none highlighted.
void TunerWindow::ShowStrip() {
  const auto& open = OpenStringNotes(shownGuitar_.stringCount);
  for (int s = 1; s <= kMaxStrings; ++s) {
    QPushButton* button = strip_[s];
    const bool there = s <= shownGuitar_.stringCount;
    button->setVisible(there);
    if (!there) {
      continue;
    }
    // The open string's note without its octave.
    button->setText(Utf8(NoteSymbol(NoteOfKey(open[s]), shownGuitar_.si)));
    button->setToolTip(QStringLiteral("Струна %1, %2: сыграть эталонный звук")
                           .arg(s)
                           .arg(Utf8(listen::KeyName(open[s], shownGuitar_.si))));
    QFont font = button->font();
    font.setBold(s == tunedString_);
    button->setFont(font);
    // The string being tuned stands out in the colour of the bar.
    button->setStyleSheet(s != tunedString_  ? QString()
                          : meter_->InTune() ? QStringLiteral("background-color: #9fe09f;")
                                             : QStringLiteral("background-color: #ffd27f;"));
  }
}

void TunerWindow::ShowSources() {
  source_->clear();
  for (const CaptureSource& s : listening_.Sources()) {
    QString text = Utf8(s.description);
    if (s.monitor) {
      text += QStringLiteral(" (то, что играет вывод)");
    }
    // The item shows the description but carries the source's name as its data, which is what
    // ChooseSource() is given.
    source_->addItem(text, Utf8(s.name));
    if (s.name == listening_.Source()) {
      source_->setCurrentIndex(source_->count() - 1);
    }
  }
  source_->setEnabled(source_->count() > 0);
}

void TunerWindow::ShowAvailability() {
  // The strings' buttons stay enabled: the reference tones need no input.
  const bool available = listening_.Available();
  status_->setText(available ? QStringLiteral("Сыграйте открытую струну") : listening_.Reason());
  status_->setToolTip(available ? QString() : listening_.Reason());
  a4_->setEnabled(available);
  meter_->setEnabled(available);
  meter_->setToolTip(available ? QString() : listening_.Reason());
}

double TunerWindow::A4() const {
  return a4_->value();
}

// The meter and tunedString_ are reset before the strip is redrawn, otherwise the old highlight
// would stay.
void TunerWindow::Clear() {
  note_->setText(QStringLiteral("—"));
  string_->setText(QString());
  frequency_->setText(QString());
  centsText_->setText(QString());
  meter_->SetCents(false, 0);
  tunedString_ = 0;
  ShowStrip();
}

void TunerWindow::ShowReading(double hz) {
  const TunedGuitar guitar = guitar_();
  if (guitar.stringCount != shownGuitar_.stringCount || guitar.si != shownGuitar_.si) {
    shownGuitar_ = guitar;
    ShowStrip();
  }
  // Silence clears the display only when more than kHoldMs has passed since the last sounding
  // reading: at 1500 ms the note stays, at 1501 it goes. No timer runs, so a silent reading has to
  // arrive for this. Clear() sets tunedString_ to 0, so further silent readings do nothing.
  if (hz <= 0) {
    if (tunedString_ != 0 && sinceReading_.isValid() && sinceReading_.elapsed() > kHoldMs) {
      Clear();
    }
    return;
  }
  sinceReading_.start();
  const double a4 = A4();
  const listen::NearestKey key = listen::NearestKeyOf(hz, a4);
  note_->setText(Utf8(listen::KeyName(key.key, shownGuitar_.si)));
  frequency_->setText(QStringLiteral("%1 Гц").arg(hz, 0, 'f', 2));
  // The plus appears only when the rounded figure is above zero: 0.04 reads "0.0" and 0.07 reads
  // "+0.1". Negative values bring their own sign.
  centsText_->setText(QStringLiteral("%1%2 ¢")
                          .arg(key.cents > 0.05 ? QStringLiteral("+") : QString())
                          .arg(key.cents, 0, 'f', 1));
  // Must come before the text colour and ShowStrip(), which both ask the meter whether the note is
  // in tune.
  meter_->SetCents(true, key.cents);
  QPalette palette = centsText_->palette();
  palette.setColor(QPalette::WindowText, meter_->InTune() ? kInTuneColor : kOutOfTuneColor);
  centsText_->setPalette(palette);
  // The meter measures from the nearest semitone, this part from the open string. If the nearest
  // string is A2 (110 Hz) and G2 (98 Hz) sounds, the needle stands near zero and green, yet the
  // string is about 200 cents flat, so the text adds that it is not sounding its own note.
  tunedString_ = listen::NearestString(hz, shownGuitar_.stringCount, a4);
  const int open = OpenStringNotes(shownGuitar_.stringCount)[tunedString_];
  const double off = listen::CentsBetween(hz, listen::KeyFrequency(open, a4));
  string_->setText(
      QStringLiteral("Струна %1 (%2)%3")
          .arg(tunedString_)
          .arg(Utf8(listen::KeyName(open, shownGuitar_.si)))
          .arg(std::abs(off) > 50 ? QStringLiteral(": звучит не её нота") : QString()));
  ShowStrip();
}

// The guitar is fetched before Clear(), which redraws the strip from it. Listening starts last, so
// readings meet a display already free of the previous session's note.
void TunerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  shownGuitar_ = guitar_();
  Clear();
  ShowSources();
  ShowAvailability();
  listening_.StartTuner();
}

void TunerWindow::hideEvent(QHideEvent* event) {
  listening_.StopTuner();
  QDialog::hideEvent(event);
}

}  // namespace velmora
