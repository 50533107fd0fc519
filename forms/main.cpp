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

  // The settings are loaded, then the main window, the About box and the
  // fretboard dialog are made in that order. The main window's creation lays out
  // the board, computes До major and, with automatic sound on, plays it.
  velmora::VelmoraApp velmora(std::make_unique<velmora::SettingsRegistry>(),
                              std::make_unique<velmora::FluidSynthOutput>());
  velmora::CloseOnTerminationSignals([&velmora] { velmora.Form1().close(); });
  velmora.Form1().show();
  const int status = QApplication::exec();
  // A sound server that stopped answering may hold the sound's own thread for good. The
  // settings are stored by now, so the program ends without waiting to tidy up after it.
  if (velmora.Form1().Sound().Abandoned()) {
    std::quick_exit(status);
  }
  return status;
}
