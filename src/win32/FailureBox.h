#pragma once
// The one place a failure reaches the user: a stop box captioned with the
// application title, one OK button, over the window that is active. Every
// handler runs under Guarded() so that no exception leaves a window procedure.

#include <exception>
#include <string>
#include <utility>

namespace vintrel::win32 {

// What shows a failure's text; the window tests record it in place of the box.
using TFailureShower = void (*)(const std::string& text);
void SetFailureShower(TFailureShower shower);

void ShowFailure(const std::string& message);
void ShowFailure(const std::exception& error);

// Runs f; an error that leaves it is shown and swallowed, so the program goes on
// with its next message. What f did before the failure stays done.
template <class F>
void Guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& error) {
        ShowFailure(error);
    } catch (...) {
        ShowFailure(std::string());
    }
}

}  // namespace vintrel::win32
