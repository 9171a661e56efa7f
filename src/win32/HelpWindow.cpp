/*
 * Shows the help text in a modal window made without a dialog template. ShowHelpModal creates the
 * window and its controls, disables the owner and runs its own message loop until HelpProc sets
 * done in the THelpState they share. That state lives on ShowHelpModal's stack and reaches
 * HelpProc as a window property, so the property and the window must both be gone before the
 * function returns.
 */
#include "win32/HelpWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "convert/LineBreaks.h"
#include "shared/Language.h"
#include "win32/Dpi.h"
#include "win32/FailureBox.h"
#include "win32/HelpTexts.h"
#include "win32/Texts.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

constexpr int kClientWidth = 452;
constexpr int kClientHeight = 333;
// The strip below the text, which holds the OK button: 3 above it and 25 of button fit within the
// 32.
constexpr int kStripHeight = 32;

struct THelpState {
    HWND content = nullptr;
    HWND ok = nullptr;
    HFONT font = nullptr;
    bool done = false;
};

LRESULT CALLBACK HelpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive during creation, before the property is set; those get the
    // default handling.
    auto* state = reinterpret_cast<THelpState*>(GetPropW(window, L"VintrelHelpState"));
    switch (message) {
    case WM_COMMAND:
        // IDOK comes from the button or Enter, IDCANCEL from Esc, which IsDialogMessageW turns
        // into commands.
        if (state != nullptr && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            state->done = true;
            return 0;
        }
        break;
    case WM_CLOSE:
        // Only marks the end. The window is destroyed after the loop, once the owner is enabled
        // again.
        if (state != nullptr)
            state->done = true;
        return 0;
    // A read-only edit control asks for its colours with this message, not with WM_CTLCOLOREDIT.
    case WM_CTLCOLORSTATIC:
        // Read-only, and white all the same.
        if (state != nullptr && reinterpret_cast<HWND>(lParam) == state->content) {
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        break;
    default:
        break;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

void RegisterHelpClass()
{
    // The static makes the registration run once, however often the help is opened.
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = HelpProc;
        // DefDlgProcW keeps its own data, such as the default button's id, in these extra bytes.
        type.cbWndExtra = DLGWINDOWEXTRA;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        type.lpszClassName = kHelpWindowClass;
        return RegisterClassExW(&type) != 0;
    }();
    static_cast<void>(registered);
}

}  // namespace

const wchar_t* HelpText()
{
    // Both texts are converted once and kept, so the returned pointer stays valid; the language is
    // looked up on each call.
    static const std::wstring ja = Wide(NormaliseLineBreaks(kHelpTextJapanese));
    static const std::wstring en = Wide(NormaliseLineBreaks(kHelpTextEnglish));
    return ProgramLanguage() == TLanguage::English ? en.c_str() : ja.c_str();
}

void ShowHelpModal(void* ownerHandle)
{
    auto* owner = static_cast<HWND>(ownerHandle);
    RegisterHelpClass();
    const int dpi = DpiOf(owner);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    // The designed size is that of the client area, and the adjustment adds caption and borders
    // for the same dpi. At 144 the client area is 678 by 500.
    RECT frame{0, 0, Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the monitor of the window that is active now.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    const RECT& area = monitor.rcMonitor;
    // A monitor's origin need not be 0: on one from 1920 to 3840, a window 460 wide starts at 1920
    // + 730 = 2650.
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;

    THelpState state;
    HWND window = CreateWindowExW(exStyle, kHelpWindowClass, Wide(text::kHelpCaption).c_str(), style, left, top,
                                  width, height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Nothing has been disabled yet, so leaving here keeps the owner usable.
    if (window == nullptr)
        return;
    SetPropW(window, L"VintrelHelpState", &state);
    state.font = CreateFontW(Scaled(-12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             Wide(kDesignedWindowFace).c_str());
    const int textHeight = Scaled(kClientHeight - kStripHeight, dpi);
    state.content = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", HelpText(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
        0, 0, Scaled(kClientWidth, dpi), textHeight, window, nullptr, nullptr, nullptr);
    state.ok = CreateWindowExW(0, L"BUTTON", Wide(text::kOk).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, Scaled(185, dpi),
                               textHeight + Scaled(3, dpi), Scaled(80, dpi), Scaled(25, dpi), window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
    for (HWND control : {state.content, state.ok})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // Tells the dialog procedure which button Enter stands for.
    SendMessageW(window, DM_SETDEFID, IDOK, 0);

    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    SetFocus(state.content);
    // Puts the caret at the start with nothing selected.
    SendMessageW(state.content, EM_SETSEL, 0, 0);

    MSG msg{};
    bool quit = false;
    while (!state.done) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            // This loop has taken the WM_QUIT meant for the whole program, so it is posted again
            // at the end with its exit code, for the outer loop to find.
            quit = true;
            break;
        }
        // The text area keeps Enter and Esc and, being read-only, does nothing with them.
        const bool enterOrEsc = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
        if (enterOrEsc && msg.hwnd == state.content)
            continue;
        if (IsDialogMessageW(window, &msg) == FALSE) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Enabled before the window goes, so that activation returns to it.
    if (owner != nullptr) {
        EnableWindow(owner, TRUE);
        // The owner is activated only if the help window is still the active one.
        if (GetActiveWindow() == window)
            SetActiveWindow(owner);
    }
    RemovePropW(window, L"VintrelHelpState");
    DestroyWindow(window);
    // The controls use the font without owning it, so it is deleted only after they are destroyed
    // with the window.
    DeleteObject(state.font);
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

}  // namespace vintrel::win32
