// The settings' load and save steps of the Windows main window: its controls
// bound to the model's table, and the stored rectangle placed on the monitors.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/OptionItems.h"
#include "model/Settings.h"
#include "model/StoredFont.h"
#include "model/WindowPlace.h"
#include "win32/Controls.h"
#include "win32/Dpi.h"
#include "win32/MainWindow.h"
#include "win32/SettingsStores.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

// The window's controls as the model's settings see them. The geometry is
// gathered and taken by the window once the load ends.
class TMainWindow::TSettingsBinding final : public ISettingsBinding {
public:
    explicit TSettingsBinding(TMainWindow& window) : w(window) {}

    TStoredRect outer{kFirstStartLeft, kFirstStartTop, kFirstStartWidth, kFirstStartHeight};

    void BeforeRead(TSettingId id) override
    {
        // Emptied first: a failed read leaves the box empty.
        if (id == TSettingId::TabSpace)
            SetWindowTextW(w.mmoTabSpace, L"");
    }

    void Apply(TSettingId id, const TSettingValue& v) override
    {
        const auto number = [&] { return std::get<std::int32_t>(v); };
        const auto on = [&] { return std::get<bool>(v); };
        if (const std::optional<std::size_t> option = OptionIndex(id)) {
            w.SetOptionOn(*option, on());
            return;
        }
        if (IsFontSetting(id)) {
            TAreaFont font = w.font_;
            ApplyFontSetting(font, id, v);
            w.SetAreaFont(font);
            return;
        }
        switch (id) {
        case TSettingId::Left:
            outer.left = number();
            return;
        case TSettingId::Top:
            outer.top = number();
            return;
        case TSettingId::Height:
            outer.height = number();
            return;
        case TSettingId::Width:
            outer.width = number();
            return;
        case TSettingId::ReturnRight:
            CheckMenuItem(w.MainMenu, kIdMenuReturnRight, on() ? MF_CHECKED : MF_UNCHECKED);
            w.ApplyWrapMode();
            return;
        case TSettingId::TabSpace:
            SetWindowTextW(w.mmoTabSpace, std::to_wstring(number()).c_str());
            return;
        // No preview here; its values are kept for a window that has one.
        case TSettingId::PreviewWidth:
            w.previewWidth_ = number();
            return;
        case TSettingId::Preview:
            w.preview_ = on();
            return;
        // The option items and the font, above.
        default:
            return;
        }
    }

    TSettingValue Take(TSettingId id) override
    {
        if (const std::optional<std::size_t> option = OptionIndex(id))
            return w.OptionOn(*option);
        // No font here ever changes pitch: the record keeps the default.
        if (IsFontSetting(id))
            return TakeFontSetting(w.font_, id, ScreenPixelsPerInch());
        switch (id) {
        case TSettingId::Left:
            return static_cast<std::int32_t>(Outer().left);
        case TSettingId::Top:
            return static_cast<std::int32_t>(Outer().top);
        case TSettingId::Height:
            return static_cast<std::int32_t>(Outer().bottom - Outer().top);
        case TSettingId::Width:
            return static_cast<std::int32_t>(Outer().right - Outer().left);
        case TSettingId::ReturnRight:
            return w.Checked(kIdMenuReturnRight);
        case TSettingId::TabSpace:
            return Utf8(WindowText(w.mmoTabSpace));
        case TSettingId::PreviewWidth:
            return w.previewWidth_;
        case TSettingId::Preview:
            return w.preview_;
        default:
            break;
        }
        return false;
    }

private:
    // A minimised window is saved with the rectangle it had before.
    RECT Outer() const
    {
        RECT rect{};
        if (IsIconic(w.frmMain) != FALSE) {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            GetWindowPlacement(w.frmMain, &placement);
            return placement.rcNormalPosition;
        }
        GetWindowRect(w.frmMain, &rect);
        return rect;
    }

    TMainWindow& w;
};

namespace {

// The monitors' work areas, the primary's first.
std::vector<TScreenRect> WorkAreas()
{
    std::vector<TScreenRect> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info) != FALSE) {
                const RECT& work = info.rcWork;
                const TScreenRect area{work.left, work.top, work.right - work.left, work.bottom - work.top};
                auto& all = *reinterpret_cast<std::vector<TScreenRect>*>(list);
                if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0)
                    all.insert(all.begin(), area);
                else
                    all.push_back(area);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

// The outer size of a window whose inside is width by height.
TScreenSize OuterSize(HWND window, int width, int height, int dpi)
{
    RECT frame{0, 0, width, height};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Puts the window where the stored rectangle lands on the monitors there are
// now, its title bar within reach. A size below the least usable one (a title
// bar to take hold of, the menu bar) is none a user made; it opens with the
// panel whole.
void PlaceStoredRect(HWND window, const TStoredRect& stored, int dpi)
{
    constexpr int kLeastUsableWidth = 100;
    constexpr int kLeastOutputHeight = 40;
    const TScreenSize least = OuterSize(window, Scaled(kLeastUsableWidth, dpi), 0, dpi);
    const TScreenSize raised = OuterSize(window, Scaled(601, dpi), Scaled(kPanelHeight + kLeastOutputHeight, dpi),
                                         dpi);
    const std::optional<TScreenRect> placed = ReachableRect(stored, WorkAreas(), least, raised);
    if (!placed)
        return;
    SetWindowPos(window, nullptr, placed->left, placed->top, placed->width, placed->height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void TMainWindow::FormCreate()
{
    // The window takes the rectangle once the load ends, also when it ends by
    // an error: the edges not read keep their first-start values.
    TSettingsBinding binding(*this);
    struct TPlace {
        TMainWindow& w;
        TSettingsBinding& b;
        ~TPlace() { PlaceStoredRect(w.frmMain, b.outer, w.dpi_); }
    } const place{*this, binding};
    if (!store_)
        store_ = OpenProgramStore();
    LoadSettingValues(*store_, binding);
}

void TMainWindow::FormDestroy()
{
    // A maximised window leaves the store as it is.
    if (IsZoomed(frmMain) != FALSE)
        return;
    TSettingsBinding binding(*this);
    if (!store_)
        store_ = OpenProgramStore();
    SaveSettingValues(*store_, binding);
}

}  // namespace vintrel::win32
