// How a file's bytes are told apart: one table per question the reader asks.
#include <gtest/gtest.h>

#include <string>

#include "convert/TextDecoding.h"

namespace vintrel {
namespace {

using std::string_literals::operator""s;

// The rows pin an order of precedence. A mark at the start decides at once, even when 93 FA, which
// is no UTF-8, follows it. Without a mark, valid UTF-8 comes first, so plain ASCII and empty input
// count as UTF-8. Shift-JIS comes next and EUC-JP last. Bytes that fit none of them, such as "a"
// and FF, fall back to Shift-JIS.
TEST(TextEncoding, IsToldFromTheBytesBeforeTheFirstNul)
{
    struct Case {
        const char* name;
        // Rows that hold a NUL need the s suffix, since a plain literal would be cut at the first
        // NUL on its way into std::string. Some literals are split after a hex escape because \xFE
        // followed directly by the letter a would be read as one longer escape.
        std::string bytes;
        TTextEncoding encoding;
        // Length of the mark in bytes: 3 for UTF-8, 2 for UTF-16 and 0 when the text has none.
        std::size_t bomSize;
    };
    const Case cases[] = {
        {"empty", "", TTextEncoding::Utf8, 0},
        {"ASCII", "Sub A()\r\n", TTextEncoding::Utf8, 0},
        {"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", TTextEncoding::Utf8, 0},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "a",
         TTextEncoding::Utf8, 3},
        {"UTF-8 mark before Shift-JIS bytes", "\xEF\xBB\xBF\x93\xFA", TTextEncoding::Utf8, 3},
        {"UTF-16 LE",
         "\xFF\xFE"
         "a\0"s,
         TTextEncoding::Utf16LE, 2},
        {"UTF-16 BE", "\xFE\xFF\0a"s, TTextEncoding::Utf16BE, 2},
        {"UTF-16 LE mark alone", "\xFF\xFE", TTextEncoding::Utf16LE, 2},
        {"Shift-JIS kanji", "\x93\xFA\x96\x7B\r\n", TTextEncoding::ShiftJis, 0},
        {"Shift-JIS half-width katakana", "\xB1\xB2", TTextEncoding::ShiftJis, 0},
        // C5 EC is a valid Shift-JIS pair, but FE is no Shift-JIS byte at all.
        {"EUC-JP with a byte Shift-JIS lacks", "\xC5\xEC\xB5\xFE", TTextEncoding::EucJp, 0},
        // FA opens a Shift-JIS pair that the line break cannot close.
        {"EUC-JP kanji before a line break", "\xB4\xC1\xBB\xFA\n", TTextEncoding::EucJp, 0},
        {"EUC-JP JIS X 0212", "\x8F\xB0\xA1\xA1\xFE", TTextEncoding::EucJp, 0},
        // Every EUC-JP kana pair is also two Shift-JIS half-width katakana.
        {"EUC-JP that is valid Shift-JIS", "\xA4\xA2\xA4\xA4", TTextEncoding::ShiftJis, 0},
        {"valid as nothing", "a\xFF", TTextEncoding::ShiftJis, 0},
        {"UTF-8 overlong", "\xC0\x80", TTextEncoding::ShiftJis, 0},
        {"UTF-8 surrogate", "\xED\xA0\x80", TTextEncoding::ShiftJis, 0},
        {"UTF-8 cut short", "\xE6\x97", TTextEncoding::ShiftJis, 0},
        {"Shift-JIS lead byte at the end", "a\x93", TTextEncoding::ShiftJis, 0},
        {"EUC-JP lead byte at the end", "\xB4\xC1\xBB", TTextEncoding::ShiftJis, 0},
        {"what follows a NUL", "abc\0\x93\xFA\xFF"s, TTextEncoding::Utf8, 0},
        {"Shift-JIS before a NUL", "\x93\xFA\0\xE6\x97\xA5"s, TTextEncoding::ShiftJis, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTextForm form = DetectTextEncoding(c.bytes);
        EXPECT_EQ(form.encoding, c.encoding);
        EXPECT_EQ(form.bomSize, c.bomSize);
    }
}

TEST(TextEncoding, Utf16BecomesUtf8WithBrokenUnitsReplaced)
{
    // The bytes here carry no mark, so the byte order comes from bigEndian alone. E5 65 read
    // little-endian is U+65E5, which is E6 97 A5 in UTF-8. The units D83D DE00 join into U+1F600,
    // F0 9F 98 80.
    struct Case {
        const char* name;
        std::string bytes;
        bool bigEndian;
        std::string utf8;
    };
    // A unit that cannot be decoded becomes U+FFFD, EF BF BD, and costs nothing beyond itself: the
    // letter after an unpaired high surrogate survives. An odd byte at the end is replaced in the
    // same way.
    const Case cases[] = {
        {"ASCII LE", "a\0b\0"s, false, "ab"},
        {"ASCII BE", "\0a\0b"s, true, "ab"},
        {"kanji and a line break LE", "\xE5\x65\x2C\x67\r\0\n\0"s, false, "\xE6\x97\xA5\xE6\x9C\xAC\r\n"},
        {"NUL stays", "a\0\0\0b\0"s, false, "a\0b"s},
        {"two-byte UTF-8", "\xE9\0"s, false, "\xC3\xA9"},
        {"surrogate pair", "\x3D\xD8\x00\xDE"s, false, "\xF0\x9F\x98\x80"},
        {"surrogate pair BE", "\xD8\x3D\xDE\x00"s, true, "\xF0\x9F\x98\x80"},
        {"high surrogate at the end", "a\0\x3D\xD8"s, false, "a\xEF\xBF\xBD"},
        {"high surrogate before a letter",
         "\x3D\xD8"
         "a\0"s,
         false,
         "\xEF\xBF\xBD"
         "a"},
        {"low surrogate alone", "\x00\xDE"s, false, "\xEF\xBF\xBD"},
        {"lone last byte", "a\0b"s, false, "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.bytes, c.bigEndian), c.utf8) << c.name;
}

// Reading one byte, or one code unit, beyond what the area holds tells a text
// that is too large, unless the text has ended at a NUL by then.
TEST(TextEncoding, ReadBoundIsOneUnitBeyondTheCapacity)
{
    struct Case {
        const char* name;
        std::string head;
        // Mark, ten units of capacity and one more: 0 + 11 for 8-bit text, 3 + 11 = 14 after a
        // UTF-8 mark, 2 + 11 * 2 = 24 for UTF-16.
        std::size_t bound;
    };
    const Case cases[] = {
        {"empty", "", 11},
        {"8-bit", "abc", 11},
        {"UTF-8 mark", "\xEF\xBB\xBF", 14},
        {"UTF-16 LE",
         "\xFF\xFE"
         "a",
         24},
        {"UTF-16 BE", "\xFE\xFF", 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileReadBound(c.head, 10), c.bound) << c.name;

    struct End {
        const char* name;
        std::string bytes;
        // In UTF-16 the zero must fill one whole unit, counted from the end of the mark. 61 00 |
        // 00 62 has two zero bytes side by side but no zero unit, so the text goes on.
        bool ends;
    };
    const End ends[] = {
        {"8-bit without NUL", "abcd", false},
        {"8-bit with NUL", "ab\0d"s, true},
        {"UTF-16 zero unit",
         "\xFF\xFE"
         "a\0\0\0"s,
         true},
        {"UTF-16 zero bytes across two units",
         "\xFF\xFE"
         "a\0\0b"s,
         false},
        {"UTF-16 BE zero unit", "\xFE\xFF\0a\0\0"s, true},
    };
    // Three bytes are enough to hold the longest mark, and substr simply returns less when the
    // text is shorter.
    for (const End& e : ends)
        EXPECT_EQ(TextEndsWithin(e.bytes, DetectTextEncoding(e.bytes.substr(0, 3))), e.ends) << e.name;
}

}  // namespace
}  // namespace vintrel
