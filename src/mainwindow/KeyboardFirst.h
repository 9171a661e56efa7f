#pragma once
// A file dropped on the window leaves the keyboard with the program the drag
// came from, and a desktop that takes the clipboard only from the program
// with the keyboard (GNOME's and Plasma's on Wayland) would drop the result
// without a word.

#include <functional>

class QWidget;

namespace vintrel {

// Runs work at once where the desktop takes the clipboard from any program
// (onlyWithKeyboard false) or the program has the keyboard. Elsewhere window asks for the keyboard and
// work runs once it has come, or after a short wait with the program's
// clipboard writes refused (TClipboardRefusal), so that the user is told.
// work must not throw.
void RunWithKeyboard(QWidget* window, bool onlyWithKeyboard, std::function<void()> work);

}  // namespace vintrel
