#include "forms/SoundControls.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "core/ChordEngine.h"
#include "sound/SoundSession.h"

namespace velmora {

int TagOf(const QObject* object) {
  return object != nullptr ? object->property("Tag").toInt() : 0;
}

SoundControls::SoundControls(const SoundControlWidgets& widgets, ChordEngine& engine,
                             SoundSession& session)
    : w_(widgets), engine_(engine), session_(session) {}

void SoundControls::SetFromSettings(bool arpeggioMode, std::uint8_t voiceProgram) {
  arpeggioMode_ = arpeggioMode;
  voiceProgram_ = voiceProgram;
  TickAutoSound();
  TickManner();
  TickVoice();
}

void SoundControls::TickAutoSound() {
  const bool on = engine_.AutoSound();
  w_.N11AutoSnd->setChecked(on);
  w_.N12UserSnd->setChecked(!on);
  // Ticking the box raises its handler, which finds automatic sound as it is and stops.
  w_.CBSndOn->setChecked(on);
}

void SoundControls::TickManner() {
  w_.N14Together->setChecked(!arpeggioMode_);
  w_.N15Pereb->setChecked(arpeggioMode_);
}

void SoundControls::TickVoice() {
  // Any program but nylon's counts as steel.
  w_.NNeylon->setChecked(voiceProgram_ == TagOf(w_.NNeylon));
  w_.NSteel->setChecked(voiceProgram_ != TagOf(w_.NNeylon));
}

void SoundControls::UpdateSoundControls() {
  // While the output is being opened the controls stand as they will once it is: a chord asked
  // for meanwhile plays when it is ready.
  const bool sound = session_.State() != SoundState::Silent;
  if (sound) {
    w_.SoundBtn->setEnabled(true);
    w_.SoundBtn->setText(arpeggioMode_ ? QStringLiteral("- Перебор") : QStringLiteral("- Щипок"));
  }
  // Without sound the controls go, as at a start without an output; they come back with it
  // (the sound server restarted, a later chord opened the output).
  w_.SoundBtn->setVisible(sound);
  w_.CBSndOn->setVisible(sound);
  w_.N9->setEnabled(sound);
  w_.N9->menuAction()->setEnabled(sound);
}

void SoundControls::N10AutoSndClick(const QAction* sender) {
  const bool on = TagOf(sender) != 0;
  if (on != engine_.AutoSound()) {
    engine_.SetAutoSound(on);
    if (on) {
      PlayChord();
    } else {
      session_.Reset();
    }
    UpdateSoundControls();
  }
  // Qt flips a check item when it is chosen; the ticks follow the switch alone.
  TickAutoSound();
}

void SoundControls::N14TogetherClick(const QAction* sender) {
  const bool arpeggio = TagOf(sender) != 0;
  if (arpeggio != arpeggioMode_) {
    arpeggioMode_ = arpeggio;
    TickManner();
    // Heard in the new manner even while sound is on demand.
    PlayChord();
  }
  TickManner();
}

void SoundControls::SoundBtnClick() {
  PlayChord();
}

void SoundControls::CBSndOnClick() {
  N10AutoSndClick(w_.CBSndOn->isChecked() ? w_.N11AutoSnd : w_.N12UserSnd);
}

void SoundControls::NNeylonClick(const QAction* sender) {
  const int tag = TagOf(sender);
  if (tag != voiceProgram_) {
    voiceProgram_ = static_cast<std::uint8_t>(tag);
    TickVoice();
    PlayChord();
  }
  TickVoice();
}

void SoundControls::PlayChord() {
  const FretboardState& board = engine_.Fretboard();
  session_.PlayChord(board.StringCount, board.StringFret, arpeggioMode_, voiceProgram_);
}

}  // namespace velmora
