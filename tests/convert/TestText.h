#pragma once
// Shows converter input and output readably in failure messages: control bytes
// and bytes above 0x7E as \xNN, so that CR, LF, tab and NUL stay visible.

#include <cstdio>
#include <string>
#include <string_view>

namespace vintrel::test {

inline std::string Visible(std::string_view bytes)
{
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

}  // namespace vintrel::test
