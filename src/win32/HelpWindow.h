#pragma once
// The modal help window: the help text in a read-only area and one OK button.
// Made for each showing and destroyed after it.

namespace vintrel::win32 {

// Window class of the help window, for those who look for it.
inline constexpr const wchar_t* kHelpWindowClass = L"VintrelHelp";

// The help text of the program's language as the area shows it: UTF-16, CR LF.
const wchar_t* HelpText();

// Shows the window centred on owner's monitor, above every other window, with
// owner disabled until it closes.
void ShowHelpModal(void* owner);

}  // namespace vintrel::win32
