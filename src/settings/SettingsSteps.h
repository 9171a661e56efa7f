#pragma once
// The settings' load and save steps, run by the main window's creation and
// destruction. Each opens the store at its start and closes it at its end, also
// when it ends by an error; the error then leaves the step.

namespace vintrel {

class TfrmMain;

// Puts every stored value straight into the window and its controls.
void LoadSettings(TfrmMain& window);
// Takes every value straight from the window; does nothing at all while the
// window is maximised or full screen.
void SaveSettings(TfrmMain& window);

}  // namespace vintrel
