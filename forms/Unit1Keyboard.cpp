// The main window from the keyboard: the order Tab goes through, the letters
// and digits that choose the chord from anywhere in the window, the board's
// keys, and what a screen reader says for each control.
#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <array>
#include <string_view>
#include <vector>

#include "core/Notes.h"
#include "forms/AccessibleNames.h"
#include "forms/BoardFocus.h"
#include "forms/FretNumbersFocus.h"
#include "forms/Fretboard.h"
#include "forms/KeyboardKeys.h"
#include "forms/SpeedButton.h"
#include "forms/Unit1.h"
#include "forms/Utf8.h"
#include "forms/VoicingStrip.h"

namespace velmora {

namespace {

// The natural tonic whose letter the chord symbol shows as this one; 0 for any other letter.
NoteNumber TonicOfLetter(char letter, SiLetter si) {
  for (NoteNumber tonic = 1; tonic <= 12; ++tonic) {
    if (!IsSharp(tonic) && TonicLetter(tonic, si) == std::string_view(&letter, 1)) {
      return tonic;
    }
  }
  return 0;
}

QList<TSpeedButton*> ButtonsOf(const QObject* window, const char* groupName) {
  QList<TSpeedButton*> list;
  if (const auto* group = window->findChild<SpeedButtonGroup*>(QLatin1String(groupName))) {
    for (QAbstractButton* b : group->buttons()) {
      if (auto* button = qobject_cast<TSpeedButton*>(b)) {
        list.append(button);
      }
    }
  }
  return list;
}

// The keys 1 … 9, 0, - and = as the type buttons' descriptions name them.
const std::array<const char*, 12> kTopRowKeys = {"1", "2", "3", "4", "5", "6",
                                                 "7", "8", "9", "0", "-", "="};

}  // namespace

void TForm1::BuildKeyboard() {
  scroll_->setFocusPolicy(Qt::NoFocus);
  SoundBtn->setFocusPolicy(Qt::TabFocus);
  SoundBtn->setAccessibleName(QStringLiteral("Проиграть аккорд"));
  CBSndOn->setAccessibleName(QStringLiteral("Звук"));
  CBSndOn->setAccessibleDescription(CBSndOn->toolTip());
  AbsentField->setAccessibleDescription(QStringLiteral("Недостающие ноты аккорда"));

  fretboard_->CreateBoardFocus();
  connect(fretboard_, &TFretboard::fretChosen, this,
          [this](int string, int fret) { engine_.SetStringFret(string, fret); });
  connect(fretboard_, &TFretboard::fretStepped, this,
          [this](int string, int step) { engine_.StepStringFret(string, step); });
  connect(fretboard_, &TFretboard::muteToggled, this,
          [this](int string) { engine_.ClickMuteButton(string); });

  // Reading order: the tonics, the modes, the types, the board, then the sound controls.
  std::vector<QWidget*> chain;
  for (const char* group : {"TonicGroup", "ModeGroup", "TypeGroup"}) {
    for (TSpeedButton* b : ButtonsOf(this, group)) {
      chain.push_back(b);
    }
  }
  chain.push_back(fretboard_->FocusStop());
  chain.push_back(fretboard_->NumbersStop());
  // The voicings' strip as it reads: its ◀, its diagrams (Space lays one; Page Down and
  // Page Up go on from it), its ▶. A page button is passed over while there is no page
  // that way.
  if (auto* previous = client_->findChild<QToolButton*>(QStringLiteral("VoicingsPrev"))) {
    previous->setFocusPolicy(Qt::TabFocus);
    chain.push_back(previous);
  }
  for (VoicingButton* diagram : client_->findChildren<VoicingButton*>()) {
    diagram->setFocusPolicy(Qt::TabFocus);
    chain.push_back(diagram);
  }
  if (auto* next = client_->findChild<QToolButton*>(QStringLiteral("VoicingsNext"))) {
    next->setFocusPolicy(Qt::TabFocus);
    chain.push_back(next);
  }
  chain.push_back(CBSndOn);
  chain.push_back(SoundBtn);
  if (auto* check = client_->findChild<QToolButton*>(QStringLiteral("CheckChord"))) {
    check->setFocusPolicy(Qt::TabFocus);
    chain.push_back(check);
  }
  for (std::size_t i = 1; i < chain.size(); ++i) {
    setTabOrder(chain[i - 1], chain[i]);
  }
  ShowAccessibleTexts();
}

void TForm1::ShowAccessibleTexts() {
  const SiLetter si = engine_.Si();
  for (TSpeedButton* b : ButtonsOf(this, "TonicGroup")) {
    const auto tonic = static_cast<NoteNumber>(b->Tag());
    b->setAccessibleName(SpokenNoteName(tonic));
    // A sharp tonic's letter is that of the natural below it.
    const QString letter = Utf8(TonicLetter(tonic, si));
    b->setAccessibleDescription(!IsSharp(tonic)
                                    ? QStringLiteral("Тоника аккорда, клавиша %1").arg(letter)
                                    : QStringLiteral("Тоника аккорда, клавиши %1 и #").arg(letter));
  }
  const QList<TSpeedButton*> types = ButtonsOf(this, "TypeGroup");
  for (qsizetype i = 0; i < types.size() && i < static_cast<qsizetype>(kTopRowKeys.size()); ++i) {
    TSpeedButton* b = types.at(i);
    b->setAccessibleName(b->text());
    const QString key = QStringLiteral("клавиша %1").arg(QLatin1String(kTopRowKeys.at(i)));
    b->setAccessibleDescription(b->toolTip().isEmpty() ? key
                                                       : b->toolTip() + QStringLiteral(", ") + key);
  }
  for (TSpeedButton* b : {ButMaj, ButMin, ButMaMiExt}) {
    b->setAccessibleName(b->text());
  }
  ButMaj->setAccessibleDescription(QStringLiteral("Звукоряд, клавиша M"));
  ButMin->setAccessibleDescription(QStringLiteral("Звукоряд, клавиша N"));
  ButMaMiExt->setAccessibleDescription(QStringLiteral("Звукоряд"));

  // The symbol as it is written, without the spacing of its drawing.
  const QString symbol = QString(FieldNota->text() + FieldType->text()).remove(QLatin1Char(' '));
  Panel1->setAccessibleName(QStringLiteral("Аккорд %1").arg(symbol));
  FieldNota->setAccessibleName(symbol);
  FieldType->setAccessibleName(symbol);
  QAccessibleEvent changed(Panel1, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
      // Shift on its way to '#' keeps the letter before it.
      QMainWindow::keyPressEvent(event);
      return;
    default:
      break;
  }
  const NoteNumber sharpOf = lastLetterTonic_;
  lastLetterTonic_ = 0;
  if (HasCommandModifier(*event)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  const auto press = [](TSpeedButton* button) {
    if (button != nullptr && button->isVisibleTo(button->parentWidget()) && button->isEnabled()) {
      button->click();
    }
  };
  const QList<TSpeedButton*> tonics = ButtonsOf(this, "TonicGroup");
  const auto pressTonic = [&](NoteNumber tonic) {
    for (TSpeedButton* b : tonics) {
      if (b->Tag() == tonic) {
        press(b);
      }
    }
  };

  if (IsSharpKey(*event)) {
    if (sharpOf != 0) {
      pressTonic(static_cast<NoteNumber>(sharpOf % 12 + 1));
    }
    return;
  }
  if (const int index = TopRowIndex(*event); index >= 0) {
    const QList<TSpeedButton*> types = ButtonsOf(this, "TypeGroup");
    if (index < types.size()) {
      press(types.at(index));
    }
    return;
  }
  const char letter = LetterAtKey(*event);
  if (const NoteNumber tonic = TonicOfLetter(letter, engine_.Si()); tonic != 0) {
    pressTonic(tonic);
    lastLetterTonic_ = tonic;
    return;
  }
  if (letter == 'M') {
    press(ButMaj);
    return;
  }
  if (letter == 'N') {
    press(ButMin);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace velmora
