#pragma once
// What Qt's clipboard does not tell or do of the system clipboard: whose it is
// on X11 now, and a write that the system may refuse.

#include <cstdint>

class QMimeData;

namespace vintrel {

// The clipboard takes data (and ownership of it) as the newest content,
// whatever another program put there a moment before. Throws
// EClipboardException when the clipboard still does not hand data out.
void PutOnClipboard(QMimeData* data);

// For as long as one lives, the system is known to drop the program's writes
// without a word (a Wayland desktop that takes them only from the program
// with the keyboard, while another has it): PutOnClipboard fails at once,
// the clipboard untouched, so that the user hears of it.
class TClipboardRefusal {
public:
    TClipboardRefusal();
    ~TClipboardRefusal();
    TClipboardRefusal(const TClipboardRefusal&) = delete;
    TClipboardRefusal& operator=(const TClipboardRefusal&) = delete;
};

// The window that holds the X11 clipboard now, asked of the X server: Qt hears
// of a new owner only once it handles its events, and shows an owner that
// answers nothing as a clipboard without any flavour. 0 for none, and off X11.
std::uint32_t X11ClipboardOwner();

}  // namespace vintrel
