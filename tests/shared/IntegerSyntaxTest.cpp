/*
 * Checks the conversion of text to a signed 32-bit integer through three entry points that must
 * agree on what counts as a number. One table feeds each text to TryStrToInt, StrToIntDef and
 * StrToInt, which answer a text that is no number with an empty optional, the given default and an
 * EConvertError. A second table pins the message of that error, which carries the rejected text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"

namespace vintrel {
namespace {

using namespace std::string_literals;

constexpr std::int32_t kMax = 2147483647;
// 2147483648 does not fit in a 32-bit int, so its negation would have a wider type; subtracting 1
// from -2147483647 stays within int.
constexpr std::int32_t kMin = -2147483647 - 1;

struct Case {
    std::string text;
    std::optional<std::int32_t> value;  // nullopt: no number
};

TEST(IntegerSyntax, Table)
{
    // Decimal texts are limited by value, hexadecimal ones to 32 significant bits read as a bit
    // pattern: $80000000 gives 2147483648 - 4294967296 = -2147483648, while $100000000 needs a
    // 33rd bit and is no number. The bytes C2 A0 stand in a literal of their own because the hex
    // escape would otherwise take in the 5, and the s suffix keeps the NUL in the string.
    const std::vector<Case> cases = {
        // decimal, optional sign, signed 32-bit range
        {"0", 0},
        {"7", 7},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"2147483647", kMax},
        {"+2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", std::nullopt},
        {"+2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"010", 10},
        {"-010", -10},
        {"00000000000002147483647", kMax},
        // hexadecimal after each prefix, either case, 32-bit two's complement
        {"$ff", 255},
        {"xFf", 255},
        {"X1f", 31},
        {"0xAbC", 0xABC},
        {"0X10", 16},
        {"$FFFFFFFF", -1},
        {"xFFFFFFFF", -1},
        {"XFFFFFFFF", -1},
        {"0xFFFFFFFF", -1},
        {"0Xffffffff", -1},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$000000000000FFFFFFFF", -1},
        {"$100000000", std::nullopt},
        {"0x100000000", std::nullopt},
        {"$0", 0},
        {"0x0", 0},
        // leading blanks are the space character only; nothing may follow
        {"  5", 5},
        {" -5", -5},
        {"   $A", 10},
        {" 0x10", 16},
        {"5 ", std::nullopt},
        {" 5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"5\t", std::nullopt},
        {"\xC2\xA0"
         "5",
         std::nullopt},
        {"5\0"s, std::nullopt},
        {"1a", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1G", std::nullopt},
        {"$g", std::nullopt},
        // empty, blanks, lone signs and prefixes, signs with hex, doubled signs
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" -", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"$", std::nullopt},
        {"x", std::nullopt},
        {"X", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {" $", std::nullopt},
        {"$-1", std::nullopt},
        {"-$1", std::nullopt},
        {"+0x1", std::nullopt},
        {"-0x1", std::nullopt},
        {"$ 1", std::nullopt},
        {"0x 1", std::nullopt},
        {"$0x1", std::nullopt},
        {"0$1", std::nullopt},
        {"00x1", std::nullopt},
        {"0b1", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},  // full-width 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(TryStrToInt(c.text), c.value);
        // No row has 12345 as its value, so the default cannot be mistaken for a parsed number.
        EXPECT_EQ(StrToIntDef(c.text, 12345), c.value.value_or(12345));
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW((void)StrToInt(c.text), EConvertError);
        }
    }
}

TEST(IntegerSyntax, ErrorQuotesTheTextUnchanged)
{
    // The %s row must come back as it went in, which fails if the text is ever used as a format.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "'abc' は数値ではありません"},
        {"", "'' は数値ではありません"},
        {"  2 ", "'  2 ' は数値ではありません"},
        {"%s", "'%s' は数値ではありません"},
        {"\xE3\x81\x82", "'\xE3\x81\x82' は数値ではありません"},
    };
    for (const auto& [text, message] : cases) {
        try {
            (void)StrToInt(text);
            // Reached only when StrToInt returns normally; the failure is recorded and the loop
            // goes on to the next text.
            ADD_FAILURE() << "no error for \"" << text << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
}  // namespace vintrel
