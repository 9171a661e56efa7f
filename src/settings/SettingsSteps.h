#pragma once
// The settings' load and save steps, run by the main window's creation and
// destruction. Each opens the store at its start and closes it at its end, also
// when it ends by an error; the error then leaves the step.
//
// These steps are the one place where settings/ and mainwindow/ know each
// other, because the design has the window run them at its creation and
// destruction while they read and set its controls directly. Their source
// alone includes the window; the store and the geometry know no window.

namespace vintrel {

class TfrmMain;

// Puts every stored value straight into the window and its controls.
void LoadSettings(TfrmMain& window);
// Takes every value straight from the window; does nothing at all while the
// window is maximised or full screen.
void SaveSettings(TfrmMain& window);

}  // namespace vintrel
