/*
 * Runs one chord check at a time and shows its outcome. A click starts a wait in Listening, which
 * ends in a strum, a timeout, a second click or the loss of the input; each of these gives the
 * button its usual caption back. A strum is compared with the engine's board, and the answer goes
 * to result_, then to the marks and the text. One timer takes both off the screen again, while
 * result_ stays until the next check starts.
 */
#include "forms/ChordCheckControls.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "core/ChordEngine.h"
#include "forms/Fretboard.h"
#include "forms/Listening.h"
#include "forms/MyStrun.h"
#include "forms/Utf8.h"
#include "listen/CheckText.h"

namespace velmora {

namespace {

// The side of a string's mark in pixels. Beside a note label at x 100 and 17 high, the mark covers
// x 90 to 98 and starts 4 below the label's top.
constexpr int kMarkSide = 9;
const QString kCheckCaption = QStringLiteral("Проверить аккорд");
const QString kListeningCaption = QStringLiteral("Слушаю…");
const QString kCheckHint = QStringLiteral("Сыграть аккорд и услышать, какие струны звучат неверно");

// The radius is 9 / 2 = 4 in whole numbers, which rounds the square nearly to a disc.
QString MarkStyle(const QColor& color) {
  return QStringLiteral("background-color: %1; border-radius: %2px;")
      .arg(color.name())
      .arg(kMarkSide / 2);
}

}  // namespace

ChordCheckControls::ChordCheckControls(QWidget* client, const TFretboard& fretboard,
                                       QMenu* soundMenu, const ChordEngine& engine,
                                       std::function<void(int)> playReference)
    : QObject(client),
      fretboard_(fretboard),
      engine_(engine),
      playReference_(std::move(playReference)),
      listening_(std::make_unique<Listening>()),
      parentWindow_(client->window()),
      checker_(Listening::kSampleRate) {
  // Beside the sound button, under it.
  button_ = new QToolButton(client);
  button_->setObjectName(QStringLiteral("CheckChord"));
  button_->setText(kCheckCaption);
  button_->setAutoRaise(true);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setGeometry(486, 369, 160, 24);
  connect(button_, &QToolButton::clicked, this, &ChordCheckControls::CheckChordClick);

  verdict_ = new QLabel(client);
  verdict_->setObjectName(QStringLiteral("CheckVerdict"));
  verdict_->setWordWrap(true);
  // In the free column between the strings' mute buttons and the sound controls, its last line
  // just above the button's row.
  verdict_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  verdict_->setGeometry(384, 200, 98, 193);
  verdict_->hide();

  // The marks are made once and hidden; StrumHeard moves and colours them. HideVerdict tests for
  // null because its loop runs over the whole container, not just the numbers filled here.
  for (int s = 1; s <= kMaxStrings; ++s) {
    auto* mark = new QLabel(client);
    mark->setObjectName(QStringLiteral("check%1").arg(s));
    mark->resize(kMarkSide, kMarkSide);
    mark->hide();
    marks_[s] = mark;
  }

  soundMenu->addSeparator()->setObjectName(QStringLiteral("NListenSeparator"));
  checkItem_ = soundMenu->addAction(QStringLiteral("Пр&оверить аккорд"));
  checkItem_->setObjectName(QStringLiteral("NCheckChord"));
  connect(checkItem_, &QAction::triggered, this, &ChordCheckControls::CheckChordClick);
  tunerItem_ = soundMenu->addAction(QStringLiteral("Настройка &гитары…"));
  tunerItem_->setObjectName(QStringLiteral("NTuner"));
  connect(tunerItem_, &QAction::triggered, this, &ChordCheckControls::OpenTuner);

  hide_.setSingleShot(true);
  hide_.setInterval(kShowMs);
  connect(&hide_, &QTimer::timeout, this, &ChordCheckControls::HideVerdict);
  connect(listening_.get(), &Listening::availabilityChanged, this,
          &ChordCheckControls::ShowAvailability);
  connect(listening_.get(), &Listening::strumHeard, this, &ChordCheckControls::StrumHeard);
  // ShowVerdict picks its colour from result_, so the result is reset before the call.
  connect(listening_.get(), &Listening::checkTimedOut, this, [this] {
    button_->setText(kCheckCaption);
    result_ = {};
    ShowVerdict(QStringLiteral("Аккорд не слышен"));
  });
  // Sets the starting state of the button and the menu item, without waiting for the first change
  // of availability.
  ShowAvailability();
}

// Defined here, where Listening is a complete type, as its unique_ptr needs. tuner_ is declared
// after listening_ and so is destroyed first, while the Listening it was given still exists.
ChordCheckControls::~ChordCheckControls() = default;

TunerWindow& ChordCheckControls::Tuner() {
  if (!tuner_) {
    // The guitar is handed over as a function that asks the engine at each call, so the tuner can
    // follow a change of string count or note spelling made after it was built.
    tuner_ = std::make_unique<TunerWindow>(
        *listening_,
        [this] {
          return TunedGuitar{engine_.Fretboard().StringCount, engine_.Si()};
        },
        playReference_, parentWindow_);
  }
  return *tuner_;
}

void ChordCheckControls::OpenTuner() {
  TunerWindow& tuner = Tuner();
  tuner.show();
  tuner.raise();
  tuner.activateWindow();
}

void ChordCheckControls::ShowAvailability() {
  const bool available = listening_->Available();
  button_->setEnabled(available);
  checkItem_->setEnabled(available);
  // The tuner opens all the same: it lists the sources, says why there is none, and plays the
  // reference tones.
  const QString tip = available ? kCheckHint : listening_->Reason();
  button_->setToolTip(tip);
  checkItem_->setToolTip(tip);
  // An input lost during a wait ends the wait here, so that the button does not go on saying it
  // listens.
  if (!available && listening_->WaitingForStrum()) {
    listening_->CancelStrum();
    button_->setText(kCheckCaption);
  }
}

void ChordCheckControls::CheckChordClick() {
  if (!listening_->Available()) {
    return;
  }
  // The button works as a switch: a click during the wait calls it off.
  if (listening_->WaitingForStrum()) {
    listening_->CancelStrum();
    button_->setText(kCheckCaption);
    HideVerdict();
    return;
  }
  // Also stops the timer of an earlier verdict, which could otherwise hide the new prompt in the
  // middle of the wait.
  HideVerdict();
  result_ = {};
  button_->setText(kListeningCaption);
  verdict_->setText(QStringLiteral("Сыграйте аккорд"));
  verdict_->setStyleSheet(QString());
  // Shown without starting the timer, as the prompt has to last as long as the wait, which may be
  // longer than kShowMs.
  verdict_->show();
  listening_->ListenForStrum(kWaitSeconds);
}

void ChordCheckControls::StrumHeard(const std::vector<float>& audio) {
  button_->setText(kCheckCaption);
  // The board is read when the strum arrives, not at the click, so a fingering changed during the
  // wait is the one compared.
  const FretboardState& board = engine_.Fretboard();
  // Until the tuner has been opened there is no pitch set by the user, and the default serves;
  // asking through Tuner() would build the window just for this.
  const double a4 = tuner_ ? tuner_->A4() : listen::kDefaultA4;
  result_ =
      checker_.CheckStrum(audio, listen::ExpectFingering(board.StringCount, board.StringFret, a4));
  for (int s = 1; s <= kMaxStrings; ++s) {
    QLabel* mark = marks_[s];
    const TMyStrun* row = fretboard_.Strun(s);
    // Marks left from an earlier check are hidden too, for instance that of string 7 after a
    // change to six strings.
    if (s > board.StringCount || row == nullptr || !row->Nota->isVisible() || !result_.strumHeard) {
      mark->hide();
      continue;
    }
    const listen::StringHearing hearing = result_.strings[s].hearing;
    // A string judged Muted gets no mark; of the rest, Ok is green and every other hearing red.
    if (hearing == listen::StringHearing::Muted) {
      mark->hide();
      continue;
    }
    const bool ok = hearing == listen::StringHearing::Ok;
    mark->setStyleSheet(MarkStyle(ok ? QColor(0, 170, 0) : QColor(220, 0, 0)));
    mark->setToolTip(ok ? QStringLiteral("Звучит верно") : QStringLiteral("Звучит неверно"));
    // Just left of the note label, centred on it.
    mark->move(row->Nota->x() - kMarkSide - 1,
               row->Nota->y() + (row->Nota->height() - kMarkSide) / 2);
    mark->show();
    mark->raise();
  }
  ShowVerdict(Utf8(listen::VerdictText(result_, board.StringCount)));
}

// Callers set result_ first, since the colour comes from it and not from the text. Green needs a
// strum heard, nothing in `missing` and no string Wrong or Missing; muted strings do not spoil it.
void ChordCheckControls::ShowVerdict(const QString& text) {
  verdict_->setText(text);
  const bool allRight = result_.strumHeard && result_.missing.empty() &&
                        std::none_of(result_.strings.begin(), result_.strings.end(),
                                     [](const listen::StringCheck& c) {
                                       return c.hearing == listen::StringHearing::Wrong ||
                                              c.hearing == listen::StringHearing::Missing;
                                     });
  verdict_->setStyleSheet(allRight ? QStringLiteral("color: #008000;")
                                   : QStringLiteral("color: #c00000;"));
  verdict_->show();
  // Starting a running timer again restarts it, so each verdict gets the full kShowMs.
  hide_.start();
}

void ChordCheckControls::HideVerdict() {
  hide_.stop();
  verdict_->hide();
  for (QLabel* mark : marks_) {
    if (mark != nullptr) {
      mark->hide();
    }
  }
}

}  // namespace velmora
