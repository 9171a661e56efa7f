#pragma once
// Small helpers over the system's controls that the window's parts share.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vintrel::win32 {

// The panel's height as designed, at 96 pixels per inch.
inline constexpr int kPanelHeight = 67;

// A visible child control of parent, placed by the layout later.
HWND Child(HWND parent, const wchar_t* type, const std::wstring& caption, DWORD style, WORD id);
std::wstring WindowText(HWND window);
bool IsChecked(HWND box);
HFONT MakeFont(const std::string& face, int height, bool bold, BYTE charset);
// The screen's vertical pixels per inch, the ones the stored font height speaks of.
int ScreenPixelsPerInch();

}  // namespace vintrel::win32
