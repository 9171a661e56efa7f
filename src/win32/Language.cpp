/*
 * Collects the user's Windows display languages as UTF-8 tags, in order of preference, and lets
 * LanguageFor choose from them.
 */
#include "win32/Language.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "win32/Wide.h"

namespace vintrel::win32 {

TLanguage WindowsLanguage()
{
    // The user's UI languages, most wanted first, as "ja-JP" tags.
    std::vector<std::string> tags;
    ULONG count = 0;
    ULONG size = 0;
    // With a null buffer the call only reports the needed length in characters, terminators
    // included.
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) != FALSE && size > 0) {
        std::vector<wchar_t> list(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size) != FALSE) {
            // The tags lie end to end, an empty one closing the list: "ja-JP" advances by 5 + 1.
            for (const wchar_t* tag = list.data(); *tag != L'\0'; tag += std::wcslen(tag) + 1)
                tags.push_back(Utf8(tag));
        }
    }
    // Reached without tags when either call fails or the list is empty.
    if (tags.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) >
            0)
            tags.push_back(Utf8(name));
    }
    return LanguageFor(tags);
}

}  // namespace vintrel::win32
