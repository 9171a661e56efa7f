/*
 * Finds a window's or the system's pixels per inch, and scales sizes designed at 96 to it.
 */
#include "win32/Dpi.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vintrel::win32 {

int DpiOf(void* window)
{
    const UINT dpi = window != nullptr ? GetDpiForWindow(static_cast<HWND>(window)) : GetDpiForSystem();
    return dpi != 0 ? static_cast<int>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

int Scaled(int designed, int dpi)
{
    // At 144 a size of 25 gives 37.5, rounded to 38.
    return MulDiv(designed, dpi, USER_DEFAULT_SCREEN_DPI);
}

}  // namespace vintrel::win32
