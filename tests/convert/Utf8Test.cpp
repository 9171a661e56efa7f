#include "convert/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vintrel {
namespace {

// A reader that gets its input in pieces carries a cut sequence over; what no
// piece can mend is no UTF-8.
TEST(Utf8, CutTailIsTheStartOfASequenceTheEndCuts)
{
    struct Case {
        std::string bytes;
        std::size_t tail;
    };
    const Case cases[] = {
        {"", 0},
        {"Sub A()", 0},
        {"x \xE5\x90\x8D", 0},
        {"x \xE5\x90", 2},
        {"x \xE5", 1},
        {"x \xF0\x9F\x98", 3},
        {"x \xC0\xAF", std::string::npos},          // overlong
        {"x \xED\xA0\x80", std::string::npos},      // a surrogate
        {"x \xF4\x90\x80\x80", std::string::npos},  // above U+10FFFF
        {"x \x96\xBC", std::string::npos},          // Shift-JIS
        {"x \xE5\x41", std::string::npos},          // a first byte without its continuation
        {"\x83\x5C\xE5\x90", std::string::npos},    // Shift-JIS before a cut UTF-8 character
        {"x \xE5\x90\x8D\x8D", std::string::npos},  // a continuation byte too many
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CutTail(c.bytes), c.tail) << c.bytes;
}

// The one reading of a sequence that the block's references and the checks
// above share: each length, and each rule that makes bytes no character.
TEST(Utf8, DecodesACharacterOrSaysWhyNot)
{
    using TKind = TUtf8Sequence::TKind;
    struct Case {
        std::string bytes;
        TKind kind;
        std::uint32_t code;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", TKind::Character, 0x41, 1},
        {"\xC3\xA9", TKind::Character, 0xE9, 2},
        {"\xE5\x90\x8Dx", TKind::Character, 0x540D, 3},
        {"\xF0\x9F\x98\x80", TKind::Character, 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", TKind::Character, 0x10FFFF, 4},
        {"\xE5\x90", TKind::CutShort, 0xFFFD, 2},
        {"\xC0\xAF", TKind::NotUtf8, 0xFFFD, 1},          // overlong, two bytes
        {"\xE0\x9F\xBF", TKind::NotUtf8, 0xFFFD, 1},      // overlong, three bytes
        {"\xED\xA0\x80", TKind::NotUtf8, 0xFFFD, 1},      // a surrogate
        {"\xF4\x90\x80\x80", TKind::NotUtf8, 0xFFFD, 1},  // above U+10FFFF
        {"\x96\xBC", TKind::NotUtf8, 0xFFFD, 1},          // Shift-JIS
        {"\xE5\x41", TKind::NotUtf8, 0xFFFD, 1},          // a lead without its continuation
    };
    for (const Case& c : cases) {
        const TUtf8Sequence sequence = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(sequence.kind, c.kind) << c.bytes;
        EXPECT_EQ(sequence.code, c.code) << c.bytes;
        EXPECT_EQ(sequence.length, c.length) << c.bytes;
    }
}

}  // namespace
}  // namespace vintrel
