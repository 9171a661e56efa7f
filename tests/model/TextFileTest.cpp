// Reading a file for the output area: the encoding told from the bytes, UTF-16
// decoded, the read bounded by the area's capacity, the failures named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/TextFile.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

using std::string_literals::operator""s;

TEST(TextFile, IsToldFromTheBytesBeforeTheFirstNul)
{
    struct Case {
        const char* name;
        std::string bytes;
        TTextEncoding encoding;
        std::size_t markSize;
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
#ifndef _WIN32
        // Windows' EUC-JP code page, as wine has it, lacks JIS X 0212.
        {"EUC-JP JIS X 0212", "\x8F\xB0\xA1\xA1\xFE", TTextEncoding::EucJp, 0},
#endif
        // "あい": two kana are too little for either reading to be the likelier.
        {"EUC-JP too short to tell", "\xA4\xA2\xA4\xA4", TTextEncoding::ShiftJis, 0},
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
        const TEncodingDecision form = DecideFileEncoding(c.bytes);
        EXPECT_EQ(form.encoding, c.encoding);
        EXPECT_EQ(form.markSize, c.markSize);
    }
}

TEST(TextFile, Utf16BecomesUtf8WithBrokenUnitsReplaced)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool bigEndian;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII LE", "a\0b\0"s, false, "ab"},
        {"ASCII BE", "\0a\0b"s, true, "ab"},
        {"kanji and a line break LE", "\xE5\x65\x2C\x67\r\0\n\0"s, false, "\xE6\x97\xA5\xE6\x9C\xAC\r\n"},
        {"line break of its own LE", "a\0\n\0b\0"s, false, "a\r\nb"},
        {"text ends at the NUL unit", "a\0\0\0b\0"s, false, "a"},
        {"NUL byte within a unit", "\0\x01"s, false, "\xC4\x80"},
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
        {"two high surrogates before a low one", "\x3D\xD8\x3D\xD8\x00\xDE"s, false,
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"low surrogate alone", "\x00\xDE"s, false, "\xEF\xBF\xBD"},
        {"low surrogate alone BE", "\xDE\x00"s, true, "\xEF\xBF\xBD"},
        {"lone last byte", "a\0b"s, false, "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const std::string mark = c.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        EXPECT_EQ(DecodeTextFile(mark + c.bytes), c.utf8) << c.name;
    }
}

// Reading one byte, or one code unit, beyond what the area holds tells a text
// that is too large, unless the text has ended at a NUL by then.
TEST(TextFile, ReadBoundIsOneUnitBeyondTheCapacity)
{
    struct Case {
        const char* name;
        std::string head;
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
    for (const End& e : ends)
        EXPECT_EQ(TextEndsWithin(e.bytes, MarkedForm(e.bytes)), e.ends) << e.name;
}

class TextFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("vintrel-text-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

// What the area shows of a file, and a text one byte too large for it: the
// capacity counts the text as the area holds it, line breaks made CR LF.
TEST_F(TextFileOnDisk, ReadsDecodedAndBoundedByTheCapacity)
{
    const std::filesystem::path shiftJis = Write("s.bas", "' \x8D\x87\x8C\x76\n");
    EXPECT_EQ(ReadTextFile(shiftJis, "s.bas", 100), "' 合計\r\n");
    EXPECT_EQ(ReadTextFile(Write("fits.txt", "0123456\n"), "fits.txt", 9), "0123456\r\n");
    EXPECT_THROW(ReadTextFile(Write("big.txt", "01234567\n"), "big.txt", 9), EOutOfCapacity);
    EXPECT_THROW(ReadTextFile(Write("long.txt", std::string(100, 'x')), "long.txt", 9), EOutOfCapacity);
    EXPECT_EQ(ReadTextFile(Write("zero.txt", "ab\0"s + std::string(100, 'x')), "zero.txt", 9), "ab");
}

TEST_F(TextFileOnDisk, WhatCannotBeReadIsNamed)
{
    for (const std::filesystem::path& path : {dir_ / "missing.txt", dir_}) {
        try {
            (void)ReadTextFile(path, "shown name", 100);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFOpenError& e) {
            EXPECT_STREQ(e.what(), "ファイル shown name は開けません");
        }
    }
}

}  // namespace
}  // namespace vintrel
