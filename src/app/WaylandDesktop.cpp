/*
 * Picks desktop habits by Qt's platform name first, then the session's environment.
 */
#include "app/WaylandDesktop.h"

#include <QByteArray>
#include <QGuiApplication>

namespace vintrel {

bool OnNativeWayland()
{
    // The prefix also matches variants such as "wayland-egl".
    return QGuiApplication::platformName().startsWith(u"wayland");
}

TDesktopHabits NativeWaylandHabits()
{
    if (!OnNativeWayland())
        return {};
    // Held in a local so the view below stays valid.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    return DesktopHabits(std::string_view(desktop.constData(), static_cast<std::size_t>(desktop.size())));
}

}  // namespace vintrel
