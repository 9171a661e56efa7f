#pragma once
// The frame the program's own dialogs (the help window, the message boxes)
// ask of the window system, and what keeps them in it.

#include <Qt>

class QEvent;
class QWidget;

namespace vintrel {

// A title bar and a close box only: without CustomizeWindowHint, window
// managers add minimise and maximise boxes of their own.
inline constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Some title bars offer minimise and maximise boxes on every dialog, whatever
// it asks for (openbox's; Qt's own, which it draws on GNOME's Wayland).
// Minimised, a modal dialog would leave the main window disabled with nothing
// on the screen to bring it back; maximised, it would spread its fixed layout
// over the screen. After the window state change event, puts dialog back as
// it was and brings it up again; true when it had to.
bool KeepDialogState(QWidget& dialog, const QEvent& event);

}  // namespace vintrel
