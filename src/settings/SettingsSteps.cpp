#include "settings/SettingsSteps.h"

#include <QAction>
#include <QScopeGuard>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "mainwindow/Memo.h"
#include "mainwindow/OutputFont.h"
#include "mainwindow/Unit1.h"
#include "model/OptionItems.h"
#include "model/Settings.h"
#include "model/StoredFont.h"
#include "settings/SettingsStore.h"
#include "settings/WindowGeometry.h"

namespace vintrel {

namespace {

std::int32_t Number(const TSettingValue& value)
{
    return std::get<std::int32_t>(value);
}

bool On(const TSettingValue& value)
{
    return std::get<bool>(value);
}

// The window's controls as the model's settings see them. The geometry is
// gathered into the outer rectangle, which the window takes once the load ends.
class TWindowSettings final : public ISettingsBinding {
public:
    explicit TWindowSettings(TfrmMain& window) : w(window) {}

    TStoredRect outer{kFirstStartLeft, kFirstStartTop, kFirstStartWidth, kFirstStartHeight};

    void BeforeRead(TSettingId id) override
    {
        // Emptied first: a failed read leaves the box empty.
        if (id == TSettingId::TabSpace)
            w.mmoTabSpace->clear();
    }

    void Apply(TSettingId id, const TSettingValue& v) override
    {
        if (const std::optional<std::size_t> option = OptionIndex(id)) {
            w.SetOptionOn(*option, On(v));
            return;
        }
        if (IsFontSetting(id)) {
            TStoredFont font = w.mmoHTML->OutputFont().Stored();
            ApplyFontSetting(font, id, v);
            w.mmoHTML->SetOutputFont(TOutputFont::FromStored(font));
            return;
        }
        switch (id) {
        case TSettingId::Left:
            outer.left = Number(v);
            return;
        case TSettingId::Top:
            outer.top = Number(v);
            return;
        case TSettingId::Height:
            outer.height = Number(v);
            return;
        case TSettingId::Width:
            outer.width = Number(v);
            return;
        case TSettingId::ReturnRight:
            w.mnuReturnRight->setChecked(On(v));
            w.ApplyWrapMode();
            return;
        case TSettingId::TabSpace:
            w.mmoTabSpace->AddLine(QString::number(Number(v)));
            return;
        case TSettingId::PreviewWidth:
            w.SetPreviewWidth(Number(v));
            return;
        case TSettingId::Preview:
            w.mnuPreview->setChecked(On(v));
            w.ApplyPreview();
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
        if (IsFontSetting(id))
            return TakeFontSetting(w.mmoHTML->OutputFont().Stored(), id, ScreenPixelsPerInch());
        switch (id) {
        case TSettingId::Left:
            return OuterRect(w).left();
        case TSettingId::Top:
            return OuterRect(w).top();
        case TSettingId::Height:
            return OuterRect(w).height();
        case TSettingId::Width:
            return OuterRect(w).width();
        case TSettingId::ReturnRight:
            return w.mnuReturnRight->isChecked();
        case TSettingId::TabSpace:
            return w.mmoTabSpace->FirstLine().toStdString();
        case TSettingId::PreviewWidth:
            return w.PreviewWidth();
        case TSettingId::Preview:
            return w.mnuPreview->isChecked();
        default:
            break;
        }
        return false;
    }

private:
    TfrmMain& w;
};

}  // namespace

void LoadSettings(TfrmMain& window)
{
    // The window-system window exists before the geometry is applied, so that a
    // frame the system already knows is taken into account.
    window.winId();

    // The window takes the rectangle once the load ends, also when it ends by an
    // error: the edges that were not read keep their first-start values, and the
    // window lands on them with its title bar reachable.
    TWindowSettings binding(window);
    const auto place = qScopeGuard(
        [&] { PlaceOuterRect(window, binding.outer, window.LeastUsableSize(), window.SmallestWholeSize()); });

    TNativeSettingsStore store;
    LoadSettingValues(store, binding);
    store.Close();
}

void SaveSettings(TfrmMain& window)
{
    // A maximised or full-screen window leaves the store as it is. A window only
    // minimised is saved, with the rectangle it had before.
    if ((window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
        return;

    TWindowSettings binding(window);
    TNativeSettingsStore store;
    SaveSettingValues(store, binding);
    store.Close();
}

}  // namespace vintrel
