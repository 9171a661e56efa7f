#include "app/DialogFrame.h"

#include <QEvent>
#include <QWidget>

namespace vintrel {

bool KeepDialogState(QWidget& dialog, const QEvent& event)
{
    constexpr Qt::WindowStates kNotForDialogs = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event.type() != QEvent::WindowStateChange || (dialog.windowState() & kNotForDialogs) == 0)
        return false;
    const bool minimised = dialog.isMinimized();
    dialog.setWindowState(dialog.windowState() & ~kNotForDialogs);
    // Wayland has no request that undoes a minimise; activation does.
    if (minimised)
        dialog.activateWindow();
    return true;
}

}  // namespace vintrel
