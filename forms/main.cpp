// Velmora: chords and their fingerings for the guitar.
#include <QApplication>
#include <cstdlib>
#include <memory>

#include "forms/DisplayCheck.h"
#include "forms/TerminationSignals.h"
#include "forms/Unit1.h"
#include "forms/VelmoraApp.h"
#include "forms/WindowScale.h"
#include "resources/Resources.h"
#include "sound/fluidsynth/FluidSynthOutput.h"

int main(int argc, char* argv[]) {
  {
    // The scale the user chose is Qt's to apply, and Qt takes it only before it starts.
    velmora::SettingsRegistry registry;
    velmora::Settings settings;
    velmora::LoadSettings(registry, settings);
    velmora::ApplyWindowScale(settings.ScalePercent);
  }
  velmora::GuardDisplayStart();
  QApplication app(argc, argv);
  velmora::EndDisplayStart();
  // No display name: the window system would add it to every title, and the
  // titles are the windows' own captions.
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
  QApplication::setWindowIcon(velmora::AppIcon());
  // From here a desktop session's SIGTERM waits for the event loop, which closes the window as
  // a user would; one that comes while the windows are still being made is not lost.
  velmora::VelmoraApp* program = nullptr;
  velmora::CloseOnTerminationSignals([&program] {
    if (program != nullptr) {
      program->Form1().close();
    }
  });

  // The settings are loaded, then the main window, the About box and the
  // fretboard dialog are made in that order. The main window's creation lays out
  // the board and computes До major; with automatic sound on it plays once the
  // output, opened when the window shows, is ready.
  velmora::VelmoraApp velmora(std::make_unique<velmora::SettingsRegistry>(),
                              std::make_unique<velmora::FluidSynthOutput>());
  program = &velmora;
  velmora.Form1().show();
  const int status = QApplication::exec();
  // "Выход" ends the program at once and leaves the output as it is; a close that gave up on a
  // sound server that stopped answering leaves the sound's own thread behind, perhaps for good.
  // Either way the program ends without tidying up after it (the settings are stored already,
  // or, after "Выход", not to be stored).
  const velmora::SoundSession& sound = velmora.Form1().Sound();
  if (!sound.Closed() || sound.Abandoned()) {
    std::quick_exit(status);
  }
  return status;
}
