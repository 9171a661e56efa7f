/*
 * Pins the HTML fragment of small hand-written texts, and the error of those that cannot be
 * converted. The tests put their cases in tables and hand each to Check. Check first holds the
 * streamed form to the whole-text form at many cuts, then the whole-text form to the literal
 * expectation, so a fault of the stream shows apart from a wrong fragment. A case that must fail
 * sits in the same table and carries its message where the others carry their fragment. The last
 * test looks at the error path alone, including what it leaves of the options.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Streamed.h"
#include "TestText.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

using namespace std::string_literals;
using test::Visible;

const std::string kGreen = "<font color=\"#006600\">";
const std::string kBlue = "<font color=\"#000099\">";
const std::string kNbsp = "&nbsp;";

// Comment colouring on, column 1 plain, two blanks per tab: the defaults the
// expectations below are written against.
TConvertOptions Defaults(std::string tabSpace = "2")
{
    // SyntaxColor and Encoding are not named, so they keep the defaults that TConvertOptions gives
    // them.
    return {.CommentColor = true, .ColBold = false, .ColColor = false, .TabSpace = std::move(tabSpace)};
}

// The three flags are neighbouring bools that the compiler cannot tell apart: comment colour, then
// bold, then blue for column 1. With(true, true, false) is green comments and bold without blue.
TConvertOptions With(bool commentColor, bool colBold, bool colColor, std::string tabSpace = "2")
{
    return {
        .CommentColor = commentColor, .ColBold = colBold, .ColColor = colColor, .TabSpace = std::move(tabSpace)};
}

// A count of zero or less gives the empty string, the same as a tab of that width.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

// The flag for failure comes last and defaults to false, so a table entry of four values is one
// that must succeed.
struct Case {
    const char* name;
    std::string input;
    TConvertOptions options;
    std::string expected;  // the fragment, or the error message when fails
    bool fails = false;
};

// The message takes the place of the expected fragment, so Check can compare it with what()
// without a field of its own.
Case Fails(const char* name, std::string input, TConvertOptions options, std::string message)
{
    return {name, std::move(input), std::move(options), std::move(message), true};
}

// The stream, split anywhere, under every combination of the flags, gives
// what the whole-text form gives.
void CheckEverySplit(const Case& c)
{
    // Bit 0 is comment colour, bit 1 bold and bit 2 blue, so flags 5 means green comments and blue
    // without bold. The flags of the case itself play no part here; only its tab width is taken
    // over.
    for (int flags = 0; flags < 8; ++flags) {
        const TConvertOptions options = With((flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                                             c.options.TabSpace);
        // An outcome rather than a string, so that a text that fails is compared like any other:
        // the stream must fail where the whole form fails, and with the same bytes.
        const test::Outcome whole = test::Whole(c.input, options);
        for (const std::vector<std::size_t>& cuts : test::EverySplit(c.input.size())) {
            const test::Outcome streamed = test::Streamed(c.input, options, cuts);
            EXPECT_EQ(streamed.failed, whole.failed) << "flags " << flags << ", first cut " << cuts.front();
            EXPECT_EQ(Visible(streamed.bytes), Visible(whole.bytes))
                << "flags " << flags << ", first cut " << cuts.front() << " of " << cuts.size();
        }
    }
}

void Check(const Case& c)
{
    SCOPED_TRACE(std::string(c.name) + ": input \"" + Visible(c.input) + "\"");
    // Runs before the branch on fails, so that inputs with a bad tab width go through every split
    // too.
    CheckEverySplit(c);
    if (c.fails) {
        try {
            // Reaching the next line means nothing was thrown, which is itself the failure. Only
            // EConvertError is caught, so an exception of an unrelated type does not pass for the
            // expected one.
            const std::string html = ConvertSourceToHtml(c.input, c.options);
            ADD_FAILURE() << "no error; got \"" << Visible(html) << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
        return;
    }
    const std::string html = ConvertSourceToHtml(c.input, c.options);
    EXPECT_EQ(Visible(html), Visible(c.expected));
    // The size must be exact and not merely an upper bound: "a b" gives 8 bytes, two letters and
    // the six of the blank.
    EXPECT_EQ(FragmentSize(c.input, c.options), html.size());
}

TEST(HtmlConverter, EdgeCases)
{
    // Trail bytes such as 0x5C and 0x40 lie in the ASCII range, but none here equals a byte that
    // is escaped, so the line must come out unchanged. Its first byte is above 0x20 and therefore
    // opens column 1.
    const std::string sjisLine = "\x82\xA0\x83\x5C\x95\x5C\x81\x40\x88\x9F";  // あソ表　亜

    // The width "abc" is an error only once a tab is met: "x\r\n" converts, "\tx\r\n" fails.
    // Blanks may lead the number but not trail it. LF writes nothing and only starts a new line,
    // so "a\nb\n" gives "ab", while CR writes the break without starting a line, so in "a\rb\r"
    // the b is not in column 1. This mode knows no strings, hence the green after the apostrophe
    // in "Don't".
    const std::vector<Case> cases = {
        {"empty text, TabSpace no number", "", Defaults("abc"), ""},
        {"empty text, every flag", "", With(true, true, true, "abc"), ""},
        {"no CR at the end", "a b", Defaults(), "a" + kNbsp + "b"},
        {"comment", "x = 1 ' note\r\n", Defaults(),
         "x" + kNbsp + "=" + kNbsp + "1" + kNbsp + kGreen + "'" + kNbsp + "note</font><br>\r\n"},
        {"comment colouring off keeps the apostrophe", "x = 1 ' note\r\n", With(false, false, false),
         "x" + kNbsp + "=" + kNbsp + "1" + kNbsp + "'" + kNbsp + "note<br>\r\n"},
        {"column 1 bold and blue", "Sub Test()\r\n", With(true, true, true),
         "<b>" + kBlue + "Sub" + kNbsp + "Test()</b></font><br>\r\n"},
        {"comment in column 1, every flag", "'comment\r\n", With(true, true, true),
         "<b>" + kBlue + kGreen + "'comment</b></font></font><br>\r\n"},
        {"line starting with a tab is no column-1 line", "\tx < y\r\n", With(true, true, true),
         kNbsp + kNbsp + "x" + kNbsp + "&lt;" + kNbsp + "y<br>\r\n"},
        {"ampersand", "If a & b\r\n", Defaults(), "If" + kNbsp + "a" + kNbsp + "&amp;" + kNbsp + "b<br>\r\n"},
        {"apostrophe inside a string", "MsgBox \"Don't\"\r\n", Defaults(),
         "MsgBox" + kNbsp + "&quot;Don" + kGreen + "'t&quot;</font><br>\r\n"},
        {"empty line opens nothing", "a\r\n\r\nb\r\n", With(true, true, false),
         "<b>a</b><br>\r\n<br>\r\n<b>b</b><br>\r\n"},
        {"LF-only lines run together", "a\nb\n", Defaults(), "ab"},
        {"CR-only lines: only the first is column 1", "a\rb\r", With(true, true, false),
         "<b>a</b><br>\r\nb<br>\r\n"},
        {"tab of four", "\tx\r\n", Defaults("4"), Repeat(kNbsp, 4) + "x<br>\r\n"},
        {"tab of zero", "\tx\r\n", Defaults("0"), "x<br>\r\n"},
        {"tab of minus one", "\tx\r\n", Defaults("-1"), "x<br>\r\n"},
        {"tab width in hex after a blank", "\tx\r\n", Defaults(" $3"), Repeat(kNbsp, 3) + "x<br>\r\n"},
        {"no tab, no parse", "x\r\n", Defaults("abc"), "x<br>\r\n"},
        Fails("tab width no number", "\tx\r\n", Defaults("abc"), "'abc' は数値ではありません"),
        Fails("tab width with a trailing blank", "\tx\r\n", Defaults("2 "), "'2 ' は数値ではありません"),
        Fails("tab width empty", "\tx\r\n", Defaults(""), "'' は数値ではありません"),
        {"double-byte line, bold", sjisLine + "\r\n", With(true, true, false), "<b>" + sjisLine + "</b><br>\r\n"},
    };
    for (const Case& c : cases)
        Check(c);
}

// The points the rules leave open, as this converter settles them: an opening is
// written only while its mark is clear, and the end of the text closes what is
// still open in the order a CR would, without a line break.
TEST(HtmlConverter, OpeningsAndEndOfText)
{
    // The control byte case splits its literal because "\x01a" would be read as one longer hex
    // escape. The NUL case needs the s suffix, as a plain literal would end at its first NUL. In
    // "\x01a" the control byte takes position 1 without opening anything, so the a at position 2
    // comes too late.
    const std::vector<Case> cases = {
        {"second apostrophe writes no second opening", "a 'b' c'd\r\n", Defaults(),
         "a" + kNbsp + kGreen + "'b'" + kNbsp + "c'd</font><br>\r\n"},
        {"comment survives LF, closed once at the end", "'a\n'b\n", Defaults(), kGreen + "'a'b</font>"},
        {"line start after LF while column 1 is open", "a\nb\r\n", With(true, true, true),
         "<b>" + kBlue + "ab</b></font><br>\r\n"},
        {"end closes column 1 and comment in CR order", "'x", With(true, true, true),
         "<b>" + kBlue + kGreen + "'x</b></font></font>"},
        {"end closes the comment alone", " 'x", Defaults(), kNbsp + kGreen + "'x</font>"},
        {"end closes bold alone", "Sub", With(true, true, false), "<b>Sub</b>"},
        {"end closes blue alone", "a\n", With(true, false, true), kBlue + "a</font>"},
        {"nothing left open after a CR", "a\r", With(true, true, true), "<b>" + kBlue + "a</b></font><br>\r\n"},
        {"after CR without LF the next byte is no line start", "a\rb", With(true, true, false),
         "<b>a</b><br>\r\nb"},
        {"column-1 opening before the escaped byte", "<a>\r\n", With(true, true, false),
         "<b>&lt;a&gt;</b><br>\r\n"},
        {"DEL opens column 1", "\x7F\r\n", With(true, true, false), "<b>\x7F</b><br>\r\n"},
        {"katakana opens column 1", "\xB1\r\n", With(true, true, false), "<b>\xB1</b><br>\r\n"},
        {"control byte does not",
         "\x01"
         "a\r\n",
         With(true, true, false),
         "\x01"
         "a<br>\r\n"},
        {"NUL is an ordinary byte", "\0a\0\r\n"s, With(true, true, false), "\0a\0<br>\r\n"s},
        {"tab width parsed at every tab gives one width", "\t\t", Defaults("x1"), kNbsp + kNbsp},
        {"tab width FFFFFFFF is minus one", "\ta", Defaults("0XFFFFFFFF"), "a"},
        Fails("error keeps the leading blanks", "a\tb", Defaults("  abc"), "'  abc' は数値ではありません"),
        Fails("error at a late tab", "Sub a()\r\n  x\r\n\tend\r\n", With(true, true, true, "2.0"),
              "'2.0' は数値ではありません"),
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(HtmlConverter, ErrorLeavesTabSpaceUntouched)
{
    // Blanks on both sides and a character of three bytes, so that trimming or cutting the text
    // would show in the message.
    const TConvertOptions options = Defaults(" \xE3\x81\x82 ");  // " あ "
    // One tab is enough to have the width parsed, and measuring must refuse it just as converting
    // does.
    EXPECT_THROW((void)FragmentSize("\t", options), EConvertError);
    try {
        (void)ConvertSourceToHtml("x\t", options);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "' あ ' は数値ではありません");
    }
    // Both calls have failed by now, and the caller's string must still hold its blanks.
    EXPECT_EQ(options.TabSpace, " \xE3\x81\x82 ");
}

}  // namespace
}  // namespace vintrel
