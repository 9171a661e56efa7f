#pragma once
// How a text is read as a number: the tab width and every integer setting.
//
// After leading blanks (U+0020 only): an optional sign and decimal digits within
// the signed 32-bit range, or one of the prefixes "$", "x", "X", "0x", "0X" and
// hexadecimal digits up to FFFFFFFF, taken as 32-bit two's complement. Nothing
// may follow the digits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vintrel {

std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept;

// Throws EConvertError "'text' は数値ではありません" when text is no number.
std::int32_t StrToInt(std::string_view text);

inline std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) noexcept
{
    return TryStrToInt(text).value_or(fallback);
}

}  // namespace vintrel
