#pragma once
// The help text as written (src/help), UTF-8, LF; generated into the build.

#include <string_view>

namespace vintrel::win32 {

extern const std::string_view kHelpTextJapanese;
extern const std::string_view kHelpTextEnglish;

}  // namespace vintrel::win32
