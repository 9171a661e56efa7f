#include "settings/SettingsSteps.h"

#include "mainwindow/Unit1.h"

namespace vintrel {

void LoadSettings(TfrmMain& window)
{
    window.setGeometry(20, 100, 610, 450);
}

void SaveSettings(TfrmMain& window)
{
    (void)window;
}

}  // namespace vintrel
