/*
 * Looks for the help document in a short list of folders and opens the first match through a
 * caller-supplied opener. Folders become an ordered list of candidate paths, and the search
 * records that list, the path found and a status in one outcome. The message function then turns
 * that outcome into text for the user, empty on success.
 */
#include "forms/HelpDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace velmora {

namespace {

// Where an installation puts the document, seen from the folder of the program.
#ifndef VELMORA_HELP_INSTALL_RELDIR
#define VELMORA_HELP_INSTALL_RELDIR "../share/velmora"
#endif

#ifdef VELMORA_HELP_SOURCE_DIR
constexpr char kSourceHelpDir[] = VELMORA_HELP_SOURCE_DIR;
#else
constexpr char kSourceHelpDir[] = "";
#endif

// Cleaning is textual: "/opt/app/bin" with "../share/x" gives "/opt/app/share/x", whether or not
// either exists.
QString InFolder(const QString& folder, const QString& relative) {
  return QDir::cleanPath(QDir(folder).absoluteFilePath(relative));
}

}  // namespace

HelpLocations DefaultHelpLocations() {
  return {QDir::currentPath(), QCoreApplication::applicationDirPath(),
          QString::fromUtf8(kSourceHelpDir)};
}

QStringList HelpDocumentCandidates(const HelpLocations& where) {
  const QString name = QString::fromLatin1(kHelpDocumentName);
  QStringList candidates;
  // An empty folder must be skipped, since QDir takes an empty path as the current folder, which
  // would then be searched first.
  if (!where.executableDir.isEmpty()) {
    candidates << InFolder(where.executableDir,
                           QStringLiteral(VELMORA_HELP_INSTALL_RELDIR "/") + name);
  }
  if (!where.sourceHelpDir.isEmpty()) {
    candidates << InFolder(where.sourceHelpDir, name);
  }
  // Last: anything, or a link to anything, can have been put in the current folder.
  if (!where.currentDir.isEmpty()) {
    candidates << InFolder(where.currentDir, name);
  }
  return candidates;
}

HelpOutcome OpenHelpDocument(const HelpLocations& where, const UrlOpener& open) {
  HelpOutcome outcome;
  outcome.searched = HelpDocumentCandidates(where);
  for (const QString& candidate : outcome.searched) {
    // A directory of that name doesn't count, but a link to a file does. The first match is final:
    // if opening it fails, later candidates aren't tried.
    if (QFileInfo(candidate).isFile()) {
      outcome.path = candidate;
      break;
    }
  }
  if (outcome.path.isEmpty()) {
    outcome.status = HelpOutcome::Status::NotFound;
    return outcome;
  }
  outcome.status = open(QUrl::fromLocalFile(outcome.path)) ? HelpOutcome::Status::Opened
                                                           : HelpOutcome::Status::NotOpened;
  return outcome;
}

HelpOutcome OpenHelpDocument() {
  return OpenHelpDocument(DefaultHelpLocations(), OpenWithDesktop);
}

QString HelpProblemMessage(const HelpOutcome& outcome) {
  switch (outcome.status) {
    case HelpOutcome::Status::Opened:
      return {};
    case HelpOutcome::Status::NotFound:
      // The paths are appended after arg() has run, so a "%1" in a folder name stays as it is.
      return QStringLiteral("Файл справки %1 не найден.\nПроверены пути:\n")
                 .arg(QString::fromLatin1(kHelpDocumentName)) +
             QDir::toNativeSeparators(outcome.searched.join(QLatin1Char('\n')));
    case HelpOutcome::Status::NotOpened:
      return QStringLiteral(
                 "Не удалось открыть файл справки\n%1\nНе найдена программа для просмотра "
                 "HTML-файлов, или она не запустилась.")
          .arg(QDir::toNativeSeparators(outcome.path));
  }
  return {};
}

}  // namespace velmora
