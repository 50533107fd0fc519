// The main window's keys, read the same on a Latin and on a Russian keyboard
// layout: a letter key counts by its place, so С (es) on the Russian layout is C;
// and when a control shows that the keyboard has reached it.
#pragma once

class QKeyEvent;
class QWidget;

namespace velmora {

// Ctrl, Alt or Meta is held: the key is a shortcut, not one of the window's letters or digits.
[[nodiscard]] bool HasCommandModifier(const QKeyEvent& event);

// The Latin capital letter printed on the key's place ('A'..'Z'), whichever of
// the two layouts is active; 0 for a key that is no letter.
[[nodiscard]] char LetterAtKey(const QKeyEvent& event);

// '#' (Shift+3 on either layout, where the Russian one gives '№').
[[nodiscard]] bool IsSharpKey(const QKeyEvent& event);

// The keys 1 … 9, 0, - and = along the top row: 0 … 11; -1 for any other key.
[[nodiscard]] int TopRowIndex(const QKeyEvent& event);

// The widget has the focus and the window was last moved through from the keyboard: the
// moment to draw a focus frame, which a mouse click leaves undrawn.
[[nodiscard]] bool ShowsKeyboardFocus(const QWidget& widget);

}  // namespace velmora
