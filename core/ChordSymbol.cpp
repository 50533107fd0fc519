#include "ChordSymbol.h"

namespace velmora {

std::string ChordSymbolSuffix(const ChordSelection& selection) {
  // The sharp stays in front of every body, so a sharp tonic always shows it.
  const std::string_view sharp = IsSharp(selection.Tonic) ? "#  " : "";
  std::string_view body;
  if (const ChordTypeRow* row = FindChordType(selection.ChordType); row != nullptr) {
    body = row->Symbol(selection.ChordMode);
  } else if (selection.ChordMode == ChordModeCode::Minor) {
    body = "m ";  // a code without a row shows the minor mark alone
  }
  std::string caption;
  caption.reserve(sharp.size() + body.size() + 1);
  caption.append(sharp);
  caption.append(body);
  caption.push_back(' ');
  return caption;
}

}  // namespace velmora
