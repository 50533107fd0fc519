// Finding the help document "HelpVelmora.htm" and handing it to the desktop's
// HTML viewer: the work of the menu item "Вызов справки".
#pragma once

#include <QString>
#include <QStringList>

#include "forms/UrlOpener.h"

namespace velmora {

inline constexpr char kHelpDocumentName[] = "HelpVelmora.htm";

// The folders that may hold the document: the copy installed beside the program
// first, then, for a run from the build tree, the one in the sources, and the
// current folder only when neither is there, since anything (or a link to any
// file) can have been put in the current folder.
struct HelpLocations {
  QString currentDir;     // looked at last
  QString executableDir;  // the installed copy is <executableDir>/../share/velmora
  QString sourceHelpDir;  // resources/help of the source tree; empty in an installed build
};

// The current folder, the running program's folder and the source tree's help
// folder named at build time (VELMORA_HELP_SOURCE_DIR).
HelpLocations DefaultHelpLocations();

// The files looked for, in order; an empty location gives none.
QStringList HelpDocumentCandidates(const HelpLocations& where);

struct HelpOutcome {
  enum class Status {
    Opened,     // found and handed to the desktop
    NotFound,   // no candidate exists
    NotOpened,  // found, but the desktop has nothing to show it with
  };
  Status status = Status::NotFound;
  QString path;          // the document found, absolute; empty when none was
  QStringList searched;  // every file looked for, in order

  [[nodiscard]] bool found() const { return status != Status::NotFound; }
};

// The first candidate that is a file, opened with `open` as a file:// URL.
HelpOutcome OpenHelpDocument(const HelpLocations& where, const UrlOpener& open);

// The same in the running program: DefaultHelpLocations, the desktop's viewer.
HelpOutcome OpenHelpDocument();

// What to tell the user when the help could not be shown (empty after Opened):
// the document's name and every place it was looked for, or the file that the
// desktop would not open.
QString HelpProblemMessage(const HelpOutcome& outcome);

}  // namespace velmora
