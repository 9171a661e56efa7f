/*
 * Converts text between UTF-16 and UTF-8 or another code page. Each conversion calls the system
 * twice, first for the length and then to fill a string of that size.
 */
#include "win32/Wide.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vintrel::win32 {

namespace {

std::wstring Decode(std::string_view bytes, unsigned codePage)
{
    // The system call rejects a length of 0, so empty text is answered here.
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    // With an explicit length no closing NUL is needed or counted: the three UTF-8 bytes of one
    // kana give 1 unit.
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), units);
    return wide;
}

}  // namespace

std::wstring Wide(std::string_view utf8)
{
    return Decode(utf8, CP_UTF8);
}

std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage)
{
    return Decode(bytes, codePage);
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace vintrel::win32
