#pragma once
// What a Wayland desktop does with the program's windows where desktops
// differ, as far as the program has to know. Told from the session's
// XDG_CURRENT_DESKTOP, a list of names separated by colons ("ubuntu:GNOME"),
// which every desktop's session sets.

#include <string_view>

namespace vintrel {

struct TDesktopHabits {
    // Keeps a dialog above the window it belongs to, also when that window is
    // clicked: GNOME's and KDE Plasma's compositors do; sway raises the
    // clicked window over it.
    bool keepsDialogAboveOwner = false;
    // Takes a clipboard write only from the program that has the keyboard.
    // GNOME's and Plasma's compositors refuse any other without a word;
    // sway takes one from any program that has had an input event.
    bool clipboardOnlyWithKeyboard = false;
};

TDesktopHabits DesktopHabits(std::string_view currentDesktop);

}  // namespace vintrel
