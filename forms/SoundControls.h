// The sound button, the check box beside it and the menu "Звук": kept in step
// with automatic sound, the manner of playing and the voice, and with whether
// there is sound: hidden and disabled while the output cannot be opened or its
// sound server has gone, shown again when the sound comes back.
#pragma once

#include <cstdint>

#include "settings/SettingsStore.h"

class QAction;
class QCheckBox;
class QMenu;
class QObject;
class QToolButton;

namespace velmora {

class ChordEngine;
class SoundSession;

struct SoundControlWidgets {
  QToolButton* SoundBtn = nullptr;
  QCheckBox* CBSndOn = nullptr;
  QMenu* N9 = nullptr;  // "Звук"
  QAction* N11AutoSnd = nullptr;
  QAction* N12UserSnd = nullptr;
  QAction* N14Together = nullptr;
  QAction* N15Pereb = nullptr;
  QAction* NNeylon = nullptr;
  QAction* NSteel = nullptr;
};

class SoundControls {
 public:
  SoundControls(const SoundControlWidgets& widgets, ChordEngine& engine, SoundSession& session);

  // Automatic sound lives in the engine, whose analysis asks for the chord to be played.
  [[nodiscard]] bool ArpeggioMode() const { return arpeggioMode_; }
  [[nodiscard]] std::uint8_t VoiceProgram() const { return voiceProgram_; }

  // At start, from the settings: the ticks of the menu and of the check box.
  void SetFromSettings(bool arpeggioMode, std::uint8_t voiceProgram);

  void UpdateSoundControls();
  void N10AutoSndClick(const QAction* sender);
  void N14TogetherClick(const QAction* sender);
  void SoundBtnClick();
  void CBSndOnClick();
  void NNeylonClick(const QAction* sender);
  // Plays the current fingering in the current manner and voice.
  void PlayChord();

 private:
  void TickAutoSound();
  void TickManner();
  void TickVoice();

  SoundControlWidgets w_;
  ChordEngine& engine_;
  SoundSession& session_;
  bool arpeggioMode_ = Settings{}.ArpeggioMode;
  std::uint8_t voiceProgram_ = Settings{}.VoiceProgram;
};

// The tag a menu item or control carries.
[[nodiscard]] int TagOf(const QObject* object);

}  // namespace velmora
