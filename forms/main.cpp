// Velmora: chords and their fingerings for the guitar.
#include <QApplication>
#include <memory>

#include "forms/Unit1.h"
#include "forms/settings/SettingsStore.h"
#include "resources/Resources.h"
#include "sound/FluidSynthOutput.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
  QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
  QApplication::setWindowIcon(velmora::AppIcon());

  // The settings are at their defaults until they are read from the store.
  const velmora::Settings settings;
  // The window's creation lays out the board, computes До major and, with
  // automatic sound on, plays it.
  velmora::TForm1 form(std::make_unique<velmora::FluidSynthOutput>(), settings);
  form.show();
  return QApplication::exec();
}
