// The syntax mode: hand-written fragments of VBA cases, each held to the plain
// reference, to the whole-text form and to the stream cut at every point; and
// random VBA-like texts, the fast converter against the reference.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "JapaneseText.h"
#include "ReferenceConverter.h"
#include "Streamed.h"
#include "TestCases.h"
#include "TestText.h"
#include "VbaCases.h"
#include "convert/ExportHeader.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

using test::Capture;
using test::Outcome;
using test::Visible;

using test::vba::BR;
using test::vba::F;
using test::vba::G;
using test::vba::K;
using test::vba::N;

// The defaults give green comments, no column-1 tags and two blanks for a tab, so a test names
// just what it changes. SyntaxColor is always on here. The tab width travels as text, which is
// what lets a test hand over "abc" and watch the error.
TConvertOptions Vba(bool commentColor = true, bool colBold = false, bool colColor = false, std::string tab = "2",
                    TTextEncoding encoding = TTextEncoding::Utf8)
{
    // Designated initialisers must keep the order in which TConvertOptions declares its members,
    // or this does not compile.
    return {.CommentColor = commentColor,
            .ColBold = colBold,
            .ColColor = colColor,
            .TabSpace = std::move(tab),
            .SyntaxColor = true,
            .Encoding = encoding};
}

// For rows whose bytes are Shift-JIS. The encoding decides what a byte means: in 83 5B the second
// byte has the code of '[' but is half of a character, so it must not open a bracketed name.
TConvertOptions ShiftJisVba()
{
    return Vba(true, false, false, "2", TTextEncoding::ShiftJis);
}

struct Case {
    const char* name;
    std::string input;
    std::string expected;
    // A row of three values gets the plain Vba() options through this initialiser; a row names its
    // own only for another encoding, column-1 tags or comment colouring off.
    TConvertOptions options = Vba();
};

using test::PrintTo;

// Holds one expected outcome against four ways to get it: the reference, the whole-text call,
// FragmentSize and the stream at every list of cuts. When the outcome is a failure, its bytes are
// the error message, so the same comparison checks the message too. Visible is applied to both
// sides, which keeps CR, LF and double-byte text readable in a report.
void ExpectEverywhere(const std::string& input, const TConvertOptions& options, const Outcome& expected)
{
    // The reference comes first, so that a failure marked "reference" points at the expectation or
    // the reference itself, and one marked only "whole" or "stream" at the fast converter.
    const Outcome reference = Capture([&] { return reference::ConvertSourceToHtml(input, options); });
    EXPECT_EQ(reference.failed, expected.failed) << "reference";
    EXPECT_EQ(Visible(reference.bytes), Visible(expected.bytes)) << "reference";
    const Outcome whole = test::Whole(input, options);
    EXPECT_EQ(whole.failed, expected.failed) << "whole";
    EXPECT_EQ(Visible(whole.bytes), Visible(expected.bytes)) << "whole";
    // After a failure the bytes are a message and not a fragment, so their length says nothing
    // about FragmentSize.
    if (!whole.failed) {
        EXPECT_EQ(FragmentSize(input, options), whole.bytes.size());
    }
    // A cut may fall inside a word, a double-byte character or a CR LF pair, and the stream has to
    // carry its state over it. ASSERT leaves at the first bad split, since the following ones
    // would mostly repeat the same report.
    for (const std::vector<std::size_t>& cuts : test::EverySplit(input.size())) {
        const Outcome streamed = test::Streamed(input, options, cuts);
        ASSERT_EQ(Visible(streamed.bytes), Visible(expected.bytes))
            << "stream, first cut " << cuts.front() << " of " << cuts.size();
    }
}

class SyntaxModeTest : public ::testing::TestWithParam<Case> {};

TEST_P(SyntaxModeTest, GivesTheFragmentAtEverySplit)
{
    const Case& c = GetParam();
    SCOPED_TRACE("input \"" + Visible(c.input) + "\"");
    ExpectEverywhere(c.input, c.options, {false, c.expected});
}

// Neighbouring rows often differ in one detail, and the contrast is the rule. In "Rem a _", "b _",
// "If", "If" the first If still belongs to the continued comment and stays plain inside the green,
// while the second is code and turns blue. A CR, alone or with its LF, gives one BR; a lone LF
// gives none, yet ends a string and starts a statement. Literals such as "\x83\x5C" stand apart
// from "End" because E is a hex digit and would be read into the escape.
const Case kCases[] = {
    {"empty text", "", ""},
    // Strings
    {"apostrophe inside a string", "MsgBox \"Don't\"\r\n", "MsgBox" + N + "&quot;Don't&quot;" + BR},
    {"doubled quotes stay inside the string", "s = \"a\"\"'b\" ' c\r\n",
     "s" + N + "=" + N + "&quot;a&quot;&quot;'b&quot;" + N + G + "'" + N + "c" + F + BR},
    {"keyword inside a string", "\"End If\"", "&quot;End" + N + "If&quot;"},
    {"string ends at the line end", "s = \"a\r\nEnd", "s" + N + "=" + N + "&quot;a" + BR + K("End")},
    {"entities inside a string", "\"<a & b>\"", "&quot;&lt;a" + N + "&amp;" + N + "b&gt;&quot;"},
    // Rem
    {"Rem at the line start", "Rem note\r\n", G + "Rem" + N + "note" + F + BR},
    {"rem after blanks, any case", "  rem x\r\n", N + N + G + "rem" + N + "x" + F + BR},
    {"Rem after a statement separator", "x = 1: Rem c\r\n",
     "x" + N + "=" + N + "1:" + N + G + "Rem" + N + "c" + F + BR},
    {"Rem followed by a tab", "Rem\tx", G + "Rem" + N + N + "x" + F},
    {"Rem at the end of the text", "Rem", G + "Rem" + F},
    {"Rem before a CR", "REM\r\nEnd", G + "REM" + F + BR + K("End")},
    {"Rem as part of a longer word", "Dim Remains\r\n", K("Dim") + N + "Remains" + BR},
    {"Rem as a member", "x.Rem\r\n", "x.Rem" + BR},
    {"Rem inside a string", "\"Rem\"", "&quot;Rem&quot;"},
    {"Rem followed by a colon", "Rem:x", "Rem:x"},
    {"Rem where no statement starts", "x Rem y", "x" + N + "Rem" + N + "y"},
    {"keywords inside a comment", "' End Sub\r\n", G + "'" + N + "End" + N + "Sub" + F + BR},
    // Continued comments
    {"continued comment", "' a _\r\nb\r\nc", G + "'" + N + "a" + N + "_" + F + BR + G + "b" + F + BR + "c"},
    {"continued comments chain", "Rem a _\r\nb _\r\nIf\r\nIf",
     G + "Rem" + N + "a" + N + "_" + F + BR + G + "b" + N + "_" + F + BR + G + "If" + F + BR + K("If")},
    {"continued into an empty line", "' a _\r\n\r\nEnd",
     G + "'" + N + "a" + N + "_" + F + BR + G + F + BR + K("End")},
    {"underscore without a blank continues nothing", "' a_\r\nEnd", G + "'" + N + "a_" + F + BR + K("End")},
    {"continued code is no comment", "x _\r\nEnd", "x" + N + "_" + BR + K("End")},
    {"continued comment, CR-only lines", "' a _\rEnd\rEnd",
     G + "'" + N + "a" + N + "_" + F + BR + G + "End" + F + BR + K("End")},
    // Keywords
    {"keywords in any case", "if x THEN end If", K("if") + N + "x" + N + K("THEN") + N + K("end") + N + K("If")},
    {"word boundaries", "Ending EndIf_x End1 (End)",
     "Ending" + N + "EndIf_x" + N + "End1" + N + "(" + K("End") + ")"},
    {"members are no keywords", "Me.Hide: x.Next .End", K("Me") + ".Hide:" + N + "x.Next" + N + ".End"},
    {"bracketed names are no keywords", "[End] = End", "[End]" + N + "=" + N + K("End")},
    {"bracket ends at the line end", "[a\r\nEnd", "[a" + BR + K("End")},
    {"numbers and literals", "x = &HFF + 1E5 + #1/2/2020#",
     "x" + N + "=" + N + "&amp;HFF" + N + "+" + N + "1E5" + N + "+" + N + "#1/2/2020#"},
    {"True False Nothing Null Empty", "True False Nothing Null Empty",
     K("True") + N + K("False") + N + K("Nothing") + N + K("Null") + N + K("Empty")},
    // Double-byte text
    {"Shift-JIS character glued to a keyword",
     "\x83\x5C"
     "End",
     "\x83\x5C"
     "End",
     ShiftJisVba()},
    {"Shift-JIS character, then a blank and a keyword", "\x82\xA0 End", "\x82\xA0" + N + K("End"), ShiftJisVba()},
    {"Shift-JIS trail byte that looks like a bracket", "\x83\x5B End", "\x83\x5B" + N + K("End"), ShiftJisVba()},
    {"UTF-8 character glued to a keyword",
     "\xE6\x97\xA5"
     "End",
     "\xE6\x97\xA5"
     "End"},
    {"UTF-8 character, then a blank and a keyword", "\xE6\x97\xA5 End", "\xE6\x97\xA5" + N + K("End")},
    // Column 1
    {"keyword in column 1, bold and blue", "Sub A()\r\n",
     "<b><font color=\"#000099\">Sub" + N + "A()</font></b>" + BR, Vba(true, true, true)},
    {"comment in column 1 closes inside the bold", "' c\r\n", "<b>" + G + "'" + N + "c" + F + "</b>" + BR,
     Vba(true, true, false)},
    {"continued comment line in column 1", "' a _\r\nb\r\n",
     "<b>" + G + "'" + N + "a" + N + "_" + F + "</b>" + BR + "<b>" + G + "b" + F + "</b>" + BR,
     Vba(true, true, false)},
    {"end of text closes the comment first", "Rem x", "<b>" + G + "Rem" + N + "x" + F + "</b>",
     Vba(true, true, false)},
    // Line ends
    {"LF-only lines: the comment runs on", "Sub A\n' c\nEnd", K("Sub") + N + "A" + G + "'" + N + "cEnd" + F},
    {"LF-only lines end strings and start statements", "s = \"a\nRem x",
     "s" + N + "=" + N + "&quot;a" + G + "Rem" + N + "x" + F},
    {"CR-only lines", "If x\rEnd If\r", K("If") + N + "x" + BR + K("End") + N + K("If") + BR},
    {"continued Option, LF-only lines", "Option Compare _\nDatabase\n",
     K("Option") + N + K("Compare") + N + "_" + K("Database")},
    // Options
    {"comment colouring off still hides keywords", "' End\r\nEnd", "'" + N + "End" + BR + K("End"), Vba(false)},
    {"tabs everywhere", "\tIf \"\t\" '\t",
     N + N + K("If") + N + "&quot;" + N + N + "&quot;" + N + G + "'" + N + N + F},
};

// The last argument makes each row's test name; GoogleTest needs those names to be unique within
// the suite.
INSTANTIATE_TEST_SUITE_P(Vba, SyntaxModeTest, ::testing::ValuesIn(kCases), test::CaseName{});

constexpr TTextEncoding kEncodings[] = {TTextEncoding::Utf8, TTextEncoding::ShiftJis};

const char* NameOf(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf8 ? "UTF-8" : "Shift-JIS";
}

// The text in the encoding, or nothing where its bytes are those of UTF-8.
bool Encoded(const std::string& utf8, TTextEncoding encoding, std::string& text)
{
    // The text is filled in even when the result is false; VbaModuleTest relies on that and
    // ignores the result.
    text = encoding == TTextEncoding::Utf8 ? utf8 : test::ToShiftJis(utf8);
    // A pure ASCII line such as "Option Explicit" has the same bytes in both encodings and gives
    // false for Shift-JIS; a line with 注記 in it differs and gives true.
    return encoding == TTextEncoding::Utf8 || text != utf8;
}

class VbaLineTest : public ::testing::TestWithParam<test::vba::LineCase> {};

TEST_P(VbaLineTest, GivesTheFragmentInBothEncodingsAtEverySplit)
{
    const test::vba::LineCase& c = GetParam();
    for (const TTextEncoding encoding : kEncodings) {
        std::string input;
        if (!Encoded(c.input, encoding, input))
            continue;
        SCOPED_TRACE(std::string(NameOf(encoding)) + " input \"" + Visible(input) + "\"");
        // Input and expectation go through the same conversion. The markup is ASCII, so only the
        // Japanese text between the tags changes its bytes.
        const std::string expected = encoding == TTextEncoding::Utf8 ? c.expected : test::ToShiftJis(c.expected);
        ExpectEverywhere(input, Vba(true, c.colBold, c.colColor, "2", encoding), {false, expected});
    }
}

INSTANTIATE_TEST_SUITE_P(Vba, VbaLineTest, ::testing::ValuesIn(test::vba::kLineCases), test::CaseName{});

class VbaModuleTest : public ::testing::TestWithParam<test::vba::ModuleCase> {};

TEST_P(VbaModuleTest, LosesItsHeaderAndGivesTheFragmentInBothEncodings)
{
    const test::vba::ModuleCase& c = GetParam();
    for (const TTextEncoding encoding : kEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        std::string exported;
        // Unlike the line test, this one runs both encodings whatever the result says.
        Encoded(c.exported, encoding, exported);
        const std::string expected = encoding == TTextEncoding::Utf8 ? c.expected : test::ToShiftJis(c.expected);
        // The header is stripped first and the converter sees only what is left, so a fault in
        // either step shows up here. Both steps must be told the same encoding.
        ExpectEverywhere(StripExportHeader(exported, encoding), Vba(true, false, false, "2", encoding),
                         {false, expected});
    }
}

INSTANTIATE_TEST_SUITE_P(Vba, VbaModuleTest, ::testing::ValuesIn(test::vba::kModules), test::CaseName{});

TEST(SyntaxMode, TabWidthErrorAsInThePlainMode)
{
    // The tab stands on the second line, after output has already begun; the expected result is
    // still the message alone, without the first line's fragment.
    ExpectEverywhere("' x\r\n\tEnd", Vba(true, false, false, "abc"), {true, "'abc' は数値ではありません"});
    // No tab occurs in this text, so the unusable width does no harm and the conversion succeeds.
    ExpectEverywhere("End If", Vba(true, false, false, "abc"), {false, K("End") + N + K("If")});
}

TEST(SyntaxMode, LongWordsAndLongLinesAcrossTheOutputBuffer)
{
    const std::string word(40000, 'x');
    // The word fills offsets 4 to 40003. Each of the 30000 blanks in the comment becomes a
    // six-byte &nbsp;, so that run alone makes 180000 bytes of output.
    const std::string text = "End " + word + " End\r\n'" + std::string(30000, ' ') + "_ \r\n";
    const std::string expected = reference::ConvertSourceToHtml(text, Vba());
    // Compared as a whole: a difference would print megabytes.
    EXPECT_TRUE(ConvertSourceToHtml(text, Vba()) == expected);
    // The offsets are chosen around the word: 3 is the blank after the first End, 5 the second x,
    // 20000 the middle, 40003 the last x, 40004 the blank behind it and 40006 the n of the second
    // End.
    EXPECT_TRUE(test::Streamed(text, Vba(), {3, 5, 20000, 40003, 40004, 40006}).bytes == expected);
}

TEST(SyntaxMode, FragmentOverTheLimitIsRefused)
{
    // Keywords, a comment and line ends put tags into the fragment, so a limit checked against the
    // input's length would be caught.
    const std::string text = "If x Then ' c\r\n" + std::string(50000, 'y') + "\r\nEnd If";
    const std::size_t size = reference::ConvertSourceToHtml(text, Vba()).size();
    EXPECT_EQ(ConvertSourceToHtml(text, Vba(), size).size(), size);
    EXPECT_EQ(FragmentSize(text, Vba(), size), size);
    // The limit is inclusive: a fragment of exactly size bytes passes above, and one byte less
    // throws from both functions.
    EXPECT_THROW(ConvertSourceToHtml(text, Vba(), size - 1), EOutOfCapacity);
    EXPECT_THROW(FragmentSize(text, Vba(), size - 1), EOutOfCapacity);
}

// Texts made mostly of what the syntax mode looks at, so that strings, Rem,
// continuations, brackets and keywords meet each other and every kind of cut.
std::string VbaLikeText(std::mt19937& rng)
{
    static const std::vector<std::string> kPieces = {
        "Rem", "rem ", "End", "If", "x", "Remains", " ", "\t", "'", "\"", "\"\"", " _", "_", ":", ".", "[", "]",
        "\r\n", "\r", "\n", "<", "&", "\x83\x5C", "\x83\x5B", "\x82\xA0", "\xE6\x97\xA5", "1", "Me", "ParamArray",
        "SavePicture", "SavePictures", "#", "!", "10", "Name", "Type", "Enum", "Option", "Database", "Open",
        "Binary", "Public", "For", "Step", "Error", "On", "\xE5\x90\x8D", "\x96\xBC",
        // Statements across lines and one-line Ifs, assignments, type characters.
        " _\r\n", "=", " = ", "Then", "Else", "Mid", "Reset", "Line", "String", "$", "!", "&", "^", "%", "Declare",
        "Lib",
        // Longer than a block: the runs inside comments and strings that the
        // plain mode's scan writes.
        " a<b & c\t'd' \x82\xA0 and so on, and so on, and so on, and so on, and so on, to the end "};
    // The distribution includes both ends, hence the - 1. Pieces listed twice, such as "!" and
    // "&", come up twice as often.
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    // Zero pieces are allowed, so empty texts are tried as well.
    std::uniform_int_distribution<int> length(0, 60);
    std::string text;
    for (int n = length(rng); n > 0; --n)
        text += kPieces[piece(rng)];
    return text;
}

TEST(SyntaxMode, RandomTextsMatchTheReferenceWholeAndCut)
{
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> flags(0, 7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = VbaLikeText(rng);
        const int f = flags(rng);
        // Each bit of the flags is one option: 5, for example, means coloured comments and
        // column-1 colour without bold. The encoding alternates regardless of the pieces, so texts
        // also hold bytes that are malformed in the encoding they are read in.
        const TConvertOptions options = Vba((f & 1) != 0, (f & 2) != 0, (f & 4) != 0, "2",
                                            round % 2 == 0 ? TTextEncoding::Utf8 : TTextEncoding::ShiftJis);
        const Outcome expected = Capture([&] { return reference::ConvertSourceToHtml(text, options); });
        const Outcome whole = test::Whole(text, options);
        ASSERT_EQ(Visible(whole.bytes), Visible(expected.bytes))
            << "input \"" << Visible(text) << "\", flags " << f;
        ASSERT_EQ(FragmentSize(text, options), whole.bytes.size());
        std::vector<std::size_t> cuts;
        // Steps of 1 to 7 bytes keep the cuts rising and strictly inside the text. With 10 bytes
        // and steps of 4, 3 and 5 the cuts are 4 and 7, and 12 ends the loop. A text of one byte
        // or none has no inside and gets no cut.
        for (std::size_t at = 0; text.size() > 1;) {
            at += 1 + rng() % 7;
            if (at >= text.size())
                break;
            cuts.push_back(at);
        }
        ASSERT_EQ(Visible(test::Streamed(text, options, cuts).bytes), Visible(expected.bytes))
            << "input \"" << Visible(text) << "\", flags " << f;
    }
}

}  // namespace
}  // namespace vintrel
