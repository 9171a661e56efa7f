#pragma once
// Sizes designed at 96 pixels per inch, scaled to a window's monitor.

#include <string_view>

#include "model/Settings.h"

namespace vintrel::win32 {

// The face the windows are designed with, UTF-8: the output area's too.
inline constexpr std::string_view kDesignedWindowFace = kDesignedFontName;

// The window's pixels per inch; the system's for none.
int DpiOf(void* window);
// A designed size at dpi, halves away from zero.
int Scaled(int designed, int dpi);

}  // namespace vintrel::win32
