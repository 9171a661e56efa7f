/*
 * Reads a whole text as one number or gives nothing, never a partial result. After the blanks the
 * prefix picks the hexadecimal or the decimal branch, and both gather digits in 64 bits with a
 * bound check after each one. StrToInt turns a missing result into an exception that quotes the
 * text.
 */
#include "shared/IntegerSyntax.h"

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

namespace {

int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string_view s = text.substr(i);
    if (s.empty())
        return std::nullopt;

    std::size_t hexStart = 0;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X')
        hexStart = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        hexStart = 2;

    // A sign rules out the prefixes: "-$10" takes the decimal branch and fails there at '$'.
    if (hexStart != 0) {
        const std::string_view digits = s.substr(hexStart);
        if (digits.empty())
            return std::nullopt;
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            // The value was within 32 bits before this step, so it cannot wrap ahead of the check,
            // however many digits follow.
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // "$FFFFFFFF" gives -1 and "$7FFFFFFF" gives 2147483647.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    std::size_t j = 0;
    const bool negative = s[0] == '-';
    if (s[0] == '+' || s[0] == '-')
        j = 1;
    if (j == s.size())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (; j < s.size(); ++j) {
        const char c = s[j];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    const auto signedValue = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError(msg::Format(msg::kNotANumber, text));
}

}  // namespace vintrel
