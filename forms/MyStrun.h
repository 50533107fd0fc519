// One string row of the fretboard: the string line, the finger marker, the note
// name, the string number and the mute button of one string.
#pragma once

#include <QObject>

class QLabel;

namespace velmora {

class ClickLabel;
class TMyShape;
class TSpeedButton;

// The row owns nothing itself; its controls belong to the window like every
// other control. It only remembers which controls show which string.
class TMyStrun : public QObject {
  Q_OBJECT

 public:
  TMyStrun(int string, QObject* parent) : QObject(parent), string_(string) {}

  [[nodiscard]] int String() const { return string_; }

  TMyShape* Struna = nullptr;    // the string line, named "v" and the string's digit
  TMyShape* Perst = nullptr;     // the finger marker, "x" and the digit
  QLabel* Nota = nullptr;        // the note name
  ClickLabel* Change = nullptr;  // the string number, "z" and the digit
  TSpeedButton* Off = nullptr;   // the mute toggle, "off" and the digit; down = muted

 private:
  int string_;
};

}  // namespace velmora
