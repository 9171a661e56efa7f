// The window program on Windows: the language, the main window, the loop.

#include "win32/MainWindow.h"

#include <commctrl.h>

#include "shared/Language.h"
#include "win32/FailureBox.h"
#include "win32/Language.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    using namespace vintrel;
    SetProgramLanguage(win32::WindowsLanguage());
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::unique_ptr<win32::TMainWindow> window;
    win32::Guarded([&] { window = win32::TMainWindow::Create(); });
    if (!window)
        return 1;
    // A start-up request to show maximised or minimised.
    if (show == SW_SHOWMAXIMIZED || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE)
        ShowWindow(window->frmMain, show);

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!window->PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
