// How the program hands a link or a document to the desktop.
#pragma once

#include <QDesktopServices>
#include <QUrl>

#include <functional>

namespace velmora {

// Hands a URL to whatever the desktop opens it with (the mail program, the browser,
// the HTML viewer) and says whether the desktop took it. Tests put a recorder here.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's own handler. The URL goes to it as data, never into a shell
// command line, so no address or file name can run a command.
inline bool OpenWithDesktop(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

}  // namespace velmora
