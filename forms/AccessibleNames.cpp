/*
 * Takes NoteName's text and swaps each sharp sign for a spoken word.
 */
#include "forms/AccessibleNames.h"

namespace velmora {

QString SpokenNoteName(NoteNumber note) {
  QString name = QString::fromUtf8(NoteName(note));
  name.replace(QLatin1Char('#'), QStringLiteral(" диез"));
  return name;
}

}  // namespace velmora
