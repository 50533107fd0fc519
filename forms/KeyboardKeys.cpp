/*
 * Reads a letter or sharp sign from the character a key typed, falling back on Qt's key code, and
 * a top-row position from the key code alone. Nothing is kept between calls.
 */
#include "forms/KeyboardKeys.h"

#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <array>
#include <utility>

namespace velmora {

namespace {

// The Russian layout's letters on the Latin ones' places (ЙЦУКЕН over QWERTY).
constexpr std::array<std::pair<char16_t, char>, 26> kRussianPlaces = {{
    {u'Й', 'Q'}, {u'Ц', 'W'}, {u'У', 'E'}, {u'К', 'R'}, {u'Е', 'T'}, {u'Н', 'Y'}, {u'Г', 'U'},
    {u'Ш', 'I'}, {u'Щ', 'O'}, {u'З', 'P'}, {u'Ф', 'A'}, {u'Ы', 'S'}, {u'В', 'D'}, {u'А', 'F'},
    {u'П', 'G'}, {u'Р', 'H'}, {u'О', 'J'}, {u'Л', 'K'}, {u'Д', 'L'}, {u'Я', 'Z'}, {u'Ч', 'X'},
    {u'С', 'C'}, {u'М', 'V'}, {u'И', 'B'}, {u'Т', 'N'}, {u'Ь', 'M'},
}};

// The character the key gives, capital; from the key code when there is no text.
QChar KeyCharacter(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.size() == 1 && text.at(0).isPrint()) {
    return text.at(0).toUpper();
  }
  // With Ctrl held the text can be an unprintable control character: Ctrl+C types 0x03 and is read
  // as 'C' from its key code. Codes above 0xFFFF, such as Escape's, stand for no character and
  // give a null QChar.
  const int key = event.key();
  return key > 0 && key <= 0xFFFF ? QChar(static_cast<char16_t>(key)).toUpper() : QChar();
}

}  // namespace

bool HasCommandModifier(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

char LetterAtKey(const QKeyEvent& event) {
  const QChar c = KeyCharacter(event);
  if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
    return c.toLatin1();
  }
  // Cyrillic С and Latin C are different code points, so a look-alike fails the range test above
  // and is matched here.
  for (const auto& [russian, latin] : kRussianPlaces) {
    if (c.unicode() == russian) {
      return latin;
    }
  }
  return 0;
}

bool IsSharpKey(const QKeyEvent& event) {
  const QChar c = KeyCharacter(event);
  return event.key() == Qt::Key_NumberSign || c == QLatin1Char('#') || c == QChar(u'№');
}

int TopRowIndex(const QKeyEvent& event) {
  const int key = event.key();
  // These codes are consecutive, so Key_4 gives 3; 0 follows 9 on the row and needs its own case.
  if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    return key - Qt::Key_1;
  }
  switch (key) {
    case Qt::Key_0:
      return 9;
    case Qt::Key_Minus:
      return 10;
    case Qt::Key_Equal:
      return 11;
    default:
      return -1;
  }
}

bool ShowsKeyboardFocus(const QWidget& widget) {
  return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace velmora
