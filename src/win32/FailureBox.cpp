#include "win32/FailureBox.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "model/FailureText.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

void ShowBox(const std::string& text)
{
    MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(FailureCaption()).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

TFailureShower shower = ShowBox;

}  // namespace

void SetFailureShower(TFailureShower replacement)
{
    shower = replacement != nullptr ? replacement : ShowBox;
}

void ShowFailure(const std::string& message)
{
    // Never throws out of here: it is the last stop before the message loop.
    try {
        shower(FailureText(message));
    } catch (...) {
    }
}

void ShowFailure(const std::exception& error)
{
    try {
        ShowFailure(FailureMessage(error));
    } catch (...) {
    }
}

}  // namespace vintrel::win32
