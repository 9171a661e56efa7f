// The clipboard command of the Windows window on long texts, under wine's
// null driver: how soon the result is on the clipboard (the click returns
// then), how long until the area shows all of it, and the longest stretch in
// which the window did not answer meanwhile. Against the floor: the core's
// conversion alone, and the bare control taking the whole fragment at once.
// Figures only; nothing here passes or fails.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "VbaCorpus.h"
#include "convert/HtmlConverter.h"
#include "win32/Clipboard.h"
#include "win32/FailureBox.h"
#include "win32/MainWindow.h"
#include "win32/SettingsStores.h"
#include "win32/Wide.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Report(const std::string& text)
{
    std::printf("failure: %s\n", text.c_str());
}

}  // namespace

int main()
{
    using namespace vintrel;
    using namespace vintrel::win32;
    SetFailureShower(Report);
    const std::wstring key = L"Software\\Oskaby\\VintrelBench";
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    auto window = TMainWindow::Create(std::make_unique<TRegistryStore>(key));

    std::printf("%-6s %10s %10s %10s %10s %10s %10s\n", "MiB", "fragment", "convert_s", "clip_s", "shown_s",
                "longest_s", "floor_s");
    for (const std::size_t megabytes : {1, 10}) {
        const std::string& source = bench::VbaCorpus(megabytes);
        WriteClipboard(window->frmMain, source);

        auto t0 = Clock::now();
        const std::string fragment = ConvertSourceToHtml(source, TConvertOptions());
        const double convert = Seconds(Clock::now() - t0);

        const auto clicked = Clock::now();
        SendMessageW(window->cmdConvertClip, BM_CLICK, 0, 0);
        const auto clipped = Clock::now();
        // The loop as the program runs it, until the area holds everything.
        auto last = clipped;
        Clock::duration longest = clipped - clicked;
        MSG msg{};
        while (window->Filling()) {
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE && !window->PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            const auto now = Clock::now();
            longest = std::max(longest, now - last);
            last = now;
        }
        const double shown = Seconds(Clock::now() - clicked);

        HWND floor = CreateWindowExW(0, L"EDIT", L"",
                                     WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 600,
                                     300, window->frmMain, nullptr, nullptr, nullptr);
        SendMessageW(floor, EM_SETLIMITTEXT, 0, 0);
        const std::wstring wide = Wide(fragment + "\r\n");
        t0 = Clock::now();
        SetWindowTextW(floor, wide.c_str());
        const double floorTime = Seconds(Clock::now() - t0);
        DestroyWindow(floor);

        std::printf("%-6zu %10zu %10.3f %10.3f %10.3f %10.3f %10.3f\n", megabytes, fragment.size(), convert,
                    Seconds(clipped - clicked), shown, Seconds(longest), floorTime);
    }
    window.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    return 0;
}
