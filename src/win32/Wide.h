#pragma once
// The window speaks UTF-16 to the system and UTF-8 to the core.

#include <string>
#include <string_view>

namespace vintrel::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// Text in a code page of the system (the ANSI code page, or one a locale names).
std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage);

}  // namespace vintrel::win32
