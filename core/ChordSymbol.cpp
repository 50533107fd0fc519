#include "ChordSymbol.h"

namespace velmora {

std::string ChordSymbolSuffix(const ChordSelection& selection) {
  const int mode = selection.ChordMode;
  std::string body;
  if (mode == kMinor) {
    body = "m ";
  }
  if (mode == kMajor && selection.ChordType >= 10 && selection.ChordType <= 12) {
    body += "maj";
  }
  switch (selection.ChordType) {
    case 2:
      body += "7";
      break;
    case 3:
      body += "6";
      break;
    case 9:
      body += "6/9";
      break;
    case 10:
      body += "9";
      break;
    case 11:
      body += "11";
      break;
    case 12:
      body += "13";
      break;
    // The dominant mode builds the sus4 and the minor-major seventh for these
    // two types, so it names them as the minor mode does.
    case 5:
      body = mode == kMajor ? "sus2" : "sus4";
      break;
    case 7:
      body = mode == kMajor ? "maj 7" : "m/maj 7";
      break;
    case 13:
      body = "aug";
      break;
    case 14:
      body = "dim";
      break;
    case 15:
      body = "5";
      break;
    default:
      break;
  }
  // The sharp stays in front of every body, so a sharp tonic always shows it.
  std::string caption = IsSharp(selection.tonic) ? "#  " : "";
  caption += body;
  caption += ' ';
  return caption;
}

}  // namespace velmora
