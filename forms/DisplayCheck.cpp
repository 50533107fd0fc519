/*
 * Takes over Qt's message handler while the application object is made and gives it back
 * afterwards. GuardDisplayStart must run before that object is created and EndDisplayStart after
 * it. In between, ordinary messages collect in a list and are replayed at the end, while a fatal
 * one prints a single line built from the environment and ends the process.
 */
#include "forms/DisplayCheck.h"

#include <QList>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace velmora {

namespace {

// Holds copies of the text and category, because the context passed to a handler belongs to the
// caller.
struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

// A message handler is a plain function, so what it holds lives here; it is
// only touched on the main thread while the application object is made.
QtMessageHandler previousHandler = nullptr;
bool holding = false;

QList<HeldMessage>& HeldMessages() {
  static QList<HeldMessage> held;
  return held;
}

// An unset variable and an empty one give the same result, so NoDisplayLine treats both as not
// set.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string NoDisplayLine() {
  const std::string platform = Variable("QT_QPA_PLATFORM");
  const std::string x11 = Variable("DISPLAY");
  const std::string wayland = Variable("WAYLAND_DISPLAY");
  const char* howToRun =
      "start Velmora in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to a "
      "running display";
  // An explicit platform choice is reported first, whatever the display variables say. When both
  // displays are set, the Wayland one is named.
  if (!platform.empty()) {
    return "velmora: the window system \"" + platform +
           "\" (QT_QPA_PLATFORM) could not be opened; " + howToRun;
  }
  if (x11.empty() && wayland.empty()) {
    return std::string(
               "velmora: no graphical display was found (DISPLAY and WAYLAND_DISPLAY "
               "are not set); ") +
           howToRun;
  }
  const std::string named = !wayland.empty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11;
  return "velmora: no graphical display was found: " + named + " could not be opened; " + howToRun;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const std::string line = NoDisplayLine();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // Nothing has been loaded or changed yet: the settings are not touched.
    std::_Exit(1);
  }
  if (holding) {
    HeldMessages().append({type, QString::fromUtf8(context.category), text});
  }
}

}  // namespace

void GuardDisplayStart() {
  holding = true;
  previousHandler = qInstallMessageHandler(HoldMessage);
}

void EndDisplayStart() {
  // The earlier handler returns before the replay; otherwise qt_message_output would hand the
  // messages back to HoldMessage and they would not be shown.
  qInstallMessageHandler(previousHandler);
  holding = false;
  const QList<HeldMessage> held = std::exchange(HeldMessages(), {});
  for (const HeldMessage& m : held) {
    // The context keeps only a pointer to the category, so the bytes must outlive the output call.
    const QByteArray category = m.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(m.type, context, m.text);
  }
}

}  // namespace velmora
