#pragma once
// The desktop the program's windows live on, where it runs on Wayland itself
// (not through XWayland, whose windows follow X11's rules).

#include "model/Desktop.h"

namespace vintrel {

bool OnNativeWayland();

// The session desktop's habits on native Wayland; none elsewhere.
TDesktopHabits NativeWaylandHabits();

}  // namespace vintrel
