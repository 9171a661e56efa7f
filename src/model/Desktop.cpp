/*
 * Walks a colon-separated list of desktop names and turns on both habits as soon as one name
 * matches, whatever its place in the list or its ASCII case.
 */
#include "model/Desktop.h"

namespace vintrel {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

TDesktopHabits DesktopHabits(std::string_view currentDesktop)
{
    TDesktopHabits habits;
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        if (SameName(name, "GNOME") || SameName(name, "KDE")) {
            habits.keepsDialogAboveOwner = true;
            habits.clipboardOnlyWithKeyboard = true;
        }
        // With no colon left, npos + 1 would wrap to 0 and substr would return the same name
        // again, so the loop would never end.
        currentDesktop = colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
    }
    return habits;
}

}  // namespace vintrel
