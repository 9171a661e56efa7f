/*
 * Moves text between UTF-8 strings and the system clipboard. Reading picks one of the offered text
 * forms, copies its block up to the first NUL and converts it through UTF-16; writing prepares
 * global blocks first, then opens and empties the clipboard and hands them over. Both hold the
 * clipboard through a scoped TOpenClipboard, which closes it on return and on an exception alike.
 * ClipboardHtml only builds a string, in the form WriteClipboard takes as html.
 */
#include "win32/Clipboard.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <new>

#include "shared/Errors.h"
#include "shared/Messages.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

// Another program may hold the clipboard open for a moment, as a clipboard
// viewer does after every change; it is asked again for about half a second.
constexpr int kOpenTries = 25;
// In milliseconds: 25 tries of 20 each make 500.
constexpr DWORD kOpenPause = 20;

// Keeps the clipboard open for its lifetime. If the constructor throws, the destructor does not
// run, so CloseClipboard is reached only after a successful open; a copy would close it twice.
class TOpenClipboard {
public:
    explicit TOpenClipboard(void* owner)
    {
        for (int tried = 0; tried < kOpenTries; ++tried) {
            if (OpenClipboard(static_cast<HWND>(owner)) != FALSE)
                return;
            Sleep(kOpenPause);
        }
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
    }
    ~TOpenClipboard() { CloseClipboard(); }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
};

// The bytes of a global block, no further than its first NUL of unit bytes.
template <class Unit>
std::basic_string<Unit> UpToNul(HANDLE data)
{
    const auto* start = static_cast<const Unit*>(GlobalLock(data));
    if (start == nullptr)
        return {};
    // The block may be larger than its text or lack a NUL, so its size is the bound. An incomplete
    // last unit is dropped: 7 bytes hold 3 wchar_t.
    const std::size_t units = GlobalSize(data) / sizeof(Unit);
    std::size_t length = 0;
    while (length < units && start[length] != Unit{})
        ++length;
    std::basic_string<Unit> text(start, length);
    GlobalUnlock(data);
    return text;
}

UINT CodePageOfLocale(HANDLE locale)
{
    if (locale != nullptr) {
        if (const auto* id = static_cast<const LCID*>(GlobalLock(locale))) {
            UINT codePage = 0;
            // LOCALE_RETURN_NUMBER writes a binary number, yet the buffer size still counts in
            // WCHARs: 4 bytes are 2. A locale without an ANSI code page gives 0 and falls through
            // to GetACP().
            const int got = GetLocaleInfoW(*id, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                           reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
            GlobalUnlock(locale);
            if (got > 0 && codePage != 0)
                return codePage;
        }
    }
    return GetACP();
}

// Copies size bytes into a new movable block, the kind SetClipboardData needs. The caller owns it
// until the clipboard accepts it.
HGLOBAL Global(const void* data, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace

std::string ClipboardHtml(std::string_view fragment)
{
    constexpr std::string_view kBefore = "<html>\r\n<body>\r\n<!--StartFragment-->";
    constexpr std::string_view kAfter = "<!--EndFragment-->\r\n</body>\r\n</html>\r\n";
    // Ten digits each, so that the header's length does not depend on them.
    const auto field = [](std::string_view name, std::size_t offset) {
        std::string digits = std::to_string(offset);
        return std::string(name) + ':' + std::string(10 - digits.size(), '0') + digits + "\r\n";
    };
    constexpr std::string_view kVersion = "Version:0.9\r\n";
    // Offsets count bytes from the start of the header. The header takes 13 + 22 + 20 + 26 + 24 =
    // 105 bytes and kBefore 36, so a fragment of 5 bytes runs from 141 to 146 and the HTML ends at
    // 184.
    const std::size_t headerSize = kVersion.size() + field("StartHTML", 0).size() + field("EndHTML", 0).size() +
                                   field("StartFragment", 0).size() + field("EndFragment", 0).size();
    const std::size_t startFragment = headerSize + kBefore.size();
    const std::size_t endFragment = startFragment + fragment.size();
    const std::size_t endHtml = endFragment + kAfter.size();
    std::string html = std::string(kVersion) + field("StartHTML", headerSize) + field("EndHTML", endHtml) +
                       field("StartFragment", startFragment) + field("EndFragment", endFragment);
    html.reserve(endHtml);
    html.append(kBefore);
    html.append(fragment);
    html.append(kAfter);
    return html;
}

bool ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE || IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

std::string ReadClipboardText(void* owner)
{
    const TOpenClipboard open(owner);
    // A program that puts only 8-bit text there leaves its locale beside it;
    // the system's own UTF-16 from it would use the ANSI code page instead.
    if (IsClipboardFormatAvailable(CF_TEXT) != FALSE && IsClipboardFormatAvailable(CF_LOCALE) != FALSE) {
        // Formats are listed in the order they were placed, with those the system synthesises
        // after them. CF_UNICODETEXT met before CF_TEXT is therefore the program's own, and the
        // first of the two decides.
        bool nativeUnicode = false;
        for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
            if (format == CF_UNICODETEXT) {
                nativeUnicode = true;
                break;
            }
            if (format == CF_TEXT)
                break;
        }
        if (!nativeUnicode) {
            const std::string bytes = UpToNul<char>(GetClipboardData(CF_TEXT));
            return Utf8(WideFromCodePage(bytes, CodePageOfLocale(GetClipboardData(CF_LOCALE))));
        }
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
        return Utf8(UpToNul<wchar_t>(data));
    if (HANDLE data = GetClipboardData(CF_TEXT))
        return Utf8(WideFromCodePage(UpToNul<char>(data), GetACP()));
    return {};
}

void WriteClipboard(void* owner, std::string_view text, std::string_view html)
{
    // Both blocks are made before the clipboard is opened, so a failed conversion or allocation
    // leaves its old content in place.
    const std::wstring wide = Wide(text);
    HGLOBAL textData = Global(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    HGLOBAL htmlData = nullptr;
    try {
        if (!html.empty())
            htmlData = Global(std::string(html).c_str(), html.size() + 1);
        const TOpenClipboard open(owner);
        EmptyClipboard();
        // Once set, a block is the clipboard's.
        if (SetClipboardData(CF_UNICODETEXT, textData) == nullptr)
            throw EClipboardException(std::string(msg::kCannotOpenClipboard));
        textData = nullptr;
        if (htmlData != nullptr) {
            if (SetClipboardData(RegisterClipboardFormatW(kHtmlFormatName), htmlData) == nullptr)
                throw EClipboardException(std::string(msg::kCannotOpenClipboard));
            htmlData = nullptr;
        }
    } catch (...) {
        // What is still non-null here was not taken by the clipboard. Each pointer is cleared
        // after its handover so that a later failure does not free the clipboard's block.
        if (textData != nullptr)
            GlobalFree(textData);
        if (htmlData != nullptr)
            GlobalFree(htmlData);
        throw;
    }
}

}  // namespace vintrel::win32
