#pragma once
// The settings' load and save steps, run by the main window's creation and
// destruction.

namespace vintrel {

class TfrmMain;

void LoadSettings(TfrmMain& window);
void SaveSettings(TfrmMain& window);

}  // namespace vintrel
