/*
 * Thin wrappers over Win32 calls that create child controls and fonts and read back text, check
 * state and screen resolution.
 */
#include "win32/Controls.h"

#include "win32/Wide.h"

namespace vintrel::win32 {

HWND Child(HWND parent, const wchar_t* type, const std::wstring& caption, DWORD style, WORD id)
{
    // For a child window the menu parameter carries the control's id, the one its WM_COMMAND
    // messages report.
    return CreateWindowExW(0, type, caption.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

std::wstring WindowText(HWND window)
{
    // One more than the length leaves room for the NUL; the resize then cuts the string to the
    // characters actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsChecked(HWND box)
{
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The caller owns the font and must delete it once no control uses it.
HFONT MakeFont(const std::string& face, int height, bool bold, BYTE charset)
{
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       Wide(face).c_str());
}

int ScreenPixelsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace vintrel::win32
