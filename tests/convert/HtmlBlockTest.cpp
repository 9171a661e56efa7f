// The code block: fragments of each kind the converter writes, the blanks that
// become plain spaces and those that must not, the same bytes from any split of
// the fragment, the face it leads with, and the page head's escaping.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "TestCases.h"
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"

namespace vintrel {
namespace {

using test::PrintTo;

// Checks how a converter's fragment becomes a self-contained HTML block, and the page head that
// can stand before one. Each Case gives a fragment and the body expected between HtmlBlockOpening
// and kHtmlBlockClosing; the test compares HtmlBlock on the whole fragment, then THtmlBlockStream
// fed in pieces, with the same expected bytes. A stream writes into a Collect and is complete only
// after Finish. The remaining tests cover the opening's font lists and the escaping of the page
// title.
struct Case {
    const char* name;
    std::string fragment;
    std::string body;        // the block between its opening and its closing
    std::size_t repeat = 1;  // fragment and body stand for this many copies of themselves
};

std::string Repeated(std::string_view unit, std::size_t count)
{
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t k = 0; k < count; ++k)
        text.append(unit);
    return text;
}

// As large as the output area takes.
constexpr std::size_t kLargeFragment = std::size_t{64} << 20;
// A unit must join its own copies without a change at the seam: it starts with a line break and
// ends with an end tag, so no blanks meet there. Had it ended in a line break, the last copy would
// lose it and the repeated body would be wrong.
constexpr std::string_view kLargeUnit =
    "<br>\r\n&nbsp;&nbsp;Dim&nbsp;a&nbsp;&nbsp;<font color=\"#006600\">'&nbsp;x</font>";

// These are macros because the table joins them with neighbouring literals, which constants would
// not allow. The span repeats the colour of the font element, and END_COLOUR closes the two in
// reverse order.
#define GREEN "<font color=\"#006600\"><span style=\"color: #006600\">"
#define BLUE "<font color=\"#000099\"><span style=\"color: #000099\">"
#define END_COLOUR "</span></font>"

// One blank between two characters becomes a space, even with a tag beside it. It stays &nbsp; at
// a line's start, before a line break, at the text's end, or next to another blank or raw white
// space. A line break loses the raw CR and LF after it, and the last one goes if nothing follows,
// so "a<br>" before a stray "</b>" stays. End tags are put in nesting order: in
// "<b><font>a</b>b</font>c" the font closes before the b element and opens again for the second
// letter.
const std::vector<Case> kCases = {
    {"empty", "", ""},
    {"plain", "Sub&nbsp;Test()<br>\r\nEnd&nbsp;Sub<br>\r\n", "Sub Test()<br>End Sub"},
    {"comment span after code", "x&nbsp;=&nbsp;1&nbsp;<font color=\"#006600\">'&nbsp;note</font><br>\r\n",
     "x = 1 " GREEN "' note" END_COLOUR},
    {"syntax mode keywords", "<b><font color=\"#000099\">End</font>&nbsp;<font color=\"#000099\">Sub</font></b>",
     "<b>" BLUE "End" END_COLOUR " " BLUE "Sub" END_COLOUR "</b>"},
    // The plain mode closes "<b>" before the fonts inside it.
    {"crossed end tags nest", "<b><font color=\"#000099\">Sub&nbsp;A()</b></font><br>\r\nx",
     "<b>" BLUE "Sub A()" END_COLOUR "</b><br>x"},
    {"crossed end tags of three",
     "<b><font color=\"#000099\"><font color=\"#006600\">'c</b></font></font><br>\r\n",
     "<b>" BLUE GREEN "'c" END_COLOUR END_COLOUR "</b>"},
    {"what a crossing end tag closed opens again before text", "<b><font color=\"#000099\">a</b>b</font>c",
     "<b>" BLUE "a" END_COLOUR "</b>" BLUE "b" END_COLOUR "c"},
    {"an end tag that ends nothing goes", "a</font>b</b>c</B>", "abc"},
    {"other font elements get no span", "<font face=\"x\">a</font><FONT color=\"#123456\">b</FONT>",
     "<font face=\"x\">a</font><FONT color=\"#123456\">b</font>"},
    {"what is left open is closed", "<b>a&nbsp;<font color=\"#006600\">'&nbsp;b",
     "<b>a " GREEN "' b" END_COLOUR "</b>"},
    {"indentation stays", "&nbsp;&nbsp;If&nbsp;a<br>\r\n&nbsp;b<br>\r\n", "&nbsp;&nbsp;If a<br>&nbsp;b"},
    {"a line of only blanks", "a<br>\r\n&nbsp;<br>\r\n&nbsp;&nbsp;&nbsp;<br>\r\nb",
     "a<br>&nbsp;<br>&nbsp;&nbsp;&nbsp;<br>b"},
    {"empty lines", "a<br>\r\n<br>\r\n<br>\r\nb<br>\r\n<br>\r\n", "a<br><br><br>b<br>"},
    {"raw line breaks after a line break go", "a<br>\r\n\r\n\nb<br>\rc<br>\n", "a<br>b<br>c"},
    {"a line break before a tag is not the last", "a<br>\r\n</b>", "a<br>"},
    {"blank before a line break", "a&nbsp;<br>\r\nb&nbsp;<br>\r\nc&nbsp;<BR>", "a&nbsp;<br>b&nbsp;<br>c&nbsp;"},
    {"runs of two and more", "a&nbsp;&nbsp;b&nbsp;&nbsp;&nbsp;c&nbsp;d", "a&nbsp;&nbsp;b&nbsp;&nbsp;&nbsp;c d"},
    {"run split by a tag", "a&nbsp;<font color=\"#006600\">&nbsp;b", "a&nbsp;" GREEN "&nbsp;b" END_COLOUR},
    {"blank at the text's end", "a&nbsp;", "a&nbsp;"},
    {"entities are characters", "&lt;&nbsp;&amp;&nbsp;&quot;&nbsp;&gt;", "&lt; &amp; &quot; &gt;"},
    {"a lone ampersand is a character", "&&nbsp;&nb&nbsp;x", "& &nb x"},
    {"Japanese", "合計&nbsp;=&nbsp;&quot;小&quot;&nbsp;<font color=\"#006600\">'&nbsp;比較</font><br>\r\n",
     "合計 = &quot;小&quot; " GREEN "' 比較" END_COLOUR},
    {"raw white space keeps its neighbours", "a&nbsp;\r\nb\t&nbsp;c", "a&nbsp;\r\nb\t&nbsp;c"},
    {"other tags do not end the line", "a&nbsp;<brx>b<b>&nbsp;c", "a <brx>b<b> c</b>"},
    {"a tag that never ends hides the rest", "a&nbsp;b&nbsp;<font color=\"#006600\"&nbsp;c&nbsp;d",
     "a b&nbsp;<font color=\"#006600\"&nbsp;c&nbsp;d"},
    {"near the size limit", std::string(kLargeUnit), "<br>&nbsp;&nbsp;Dim a&nbsp;&nbsp;" GREEN "' x" END_COLOUR,
     kLargeFragment / kLargeUnit.size()},
};

#undef GREEN
#undef BLUE
#undef END_COLOUR

// Copies every piece at once, so the comparison does not depend on how long the stream's views
// stay valid.
struct Collect final : TFragmentSink {
    std::string bytes;
    void Write(std::string_view piece) override { bytes.append(piece); }
};

class HtmlBlockTest : public testing::TestWithParam<Case> {};

TEST_P(HtmlBlockTest, WholeAndInPieces)
{
    const Case& c = GetParam();
    // The table holds one unit of the large case; here it grows to 871543 copies of 77 bytes,
    // 67108811 in all and 53 short of kLargeFragment.
    const std::string fragment = Repeated(c.fragment, c.repeat);
    const std::string expected = HtmlBlockOpening().append(Repeated(c.body, c.repeat)).append(kHtmlBlockClosing);
    // EXPECT_TRUE instead of EXPECT_EQ, since a failure would otherwise print two strings of many
    // megabytes.
    EXPECT_TRUE(HtmlBlock(fragment) == expected);

    const std::string_view whole = fragment;
    // Every cut of a small fragment; a large one in the filter's pieces.
    const std::vector<std::size_t> pieceSizes = whole.size() > 4096 ? std::vector<std::size_t>{65536}
                                                                    : std::vector<std::size_t>{1, 2, 3, 5, 7};
    // An &nbsp; is six bytes long and none of the small sizes is a multiple of six, so the pieces
    // of a long run end at changing places within it. An empty fragment gets no Write here, only
    // Finish.
    for (const std::size_t piece : pieceSizes) {
        Collect sink;
        THtmlBlockStream stream(sink);
        for (std::size_t at = 0; at < whole.size(); at += piece)
            stream.Write(whole.substr(at, piece));
        // Only the end decides what a trailing blank or line break becomes and which open elements
        // still need closing, so the bytes cannot be compared before this call.
        stream.Finish();
        EXPECT_TRUE(sink.bytes == expected) << "in pieces of " << piece;
    }
    // The size check in the condition skips this loop for the large fragment. Cuts at 0 and at the
    // full size hand the stream an empty piece, and those between fall inside tags, entities, CRLF
    // pairs and UTF-8 characters.
    for (std::size_t cut = 0; cut <= whole.size() && whole.size() <= 4096; ++cut) {
        Collect sink;
        THtmlBlockStream stream(sink);
        stream.Write(whole.substr(0, cut));
        stream.Write(whole.substr(cut));
        stream.Finish();
        EXPECT_EQ(sink.bytes, expected) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Fragments, HtmlBlockTest, testing::ValuesIn(kCases), test::CaseName());

// What every rich client needs of the block: a face list that sets Japanese in
// two columns, an explicit size, the language, and colours of its own.
TEST(HtmlBlockOpening, NamesFacesSizeLanguageAndColours)
{
    const std::string opening = HtmlBlockOpening();
    // The same faces appear in two notations: the style quotes names that contain a space, while
    // the face attribute, already in double quotes, lists them bare. The numbers are the
    // references for ＭＳ ゴシック.
    for (const std::string_view part :
         {"<div lang=\"ja\" ", "'Noto Sans Mono CJK JP', IPAGothic, monospace;", "font-size: 10pt;",
          "color: #000000;", "background-color: #FFFFFF;\"><span style=\"font-family: ",
          "<font face=\"&#xFF2D;&#xFF33; &#x30B4;&#x30B7;&#x30C3;&#x30AF;, MS Gothic, Osaka-Mono, "
          "Noto Sans Mono CJK JP, IPAGothic, monospace\">"})
        EXPECT_NE(opening.find(part), std::string::npos) << part;
    EXPECT_EQ(kHtmlBlockClosing, "</font></span></div>");
}

// A word processor takes only the first face of the list: the face to lead
// with comes first, once, and the others follow in their order. The bytes stay
// ASCII whichever face leads.
TEST(HtmlBlockOpening, LeadsWithTheGivenFace)
{
    const std::string japanese = "'&#xFF2D;&#xFF33; &#x30B4;&#x30B7;&#x30C3;&#x30AF;'";
    const std::string asIs = japanese + ", 'MS Gothic', Osaka-Mono, 'Noto Sans Mono CJK JP', IPAGothic, monospace";
    struct Lead {
        std::string_view face;
        std::string faces;  // the font-family the block names
    };
    // Moving a face to the front must not leave a second copy behind: with IPAGothic first,
    // monospace directly follows Noto Sans Mono CJK JP. The order stays as it is for an empty
    // name, for ipagothic, because case counts, and for monospace, although that one ends the
    // list.
    for (const Lead& lead : std::vector<Lead>{
             {"", asIs},
             {"Noto Sans Mono CJK JP",
              "'Noto Sans Mono CJK JP', " + japanese + ", 'MS Gothic', Osaka-Mono, IPAGothic, monospace"},
             {"IPAGothic",
              "IPAGothic, " + japanese + ", 'MS Gothic', Osaka-Mono, 'Noto Sans Mono CJK JP', monospace"},
             {"MS Gothic",
              "'MS Gothic', " + japanese + ", Osaka-Mono, 'Noto Sans Mono CJK JP', IPAGothic, monospace"},
             // the Japanese name, the one already first
             {"ＭＳ ゴシック", asIs},
             // names the block does not have
             {"IPAPGothic", asIs},
             {"monospace", asIs},
             {"ipagothic", asIs},
         }) {
        const std::string opening = HtmlBlockOpening(lead.face);
        // Taking out the single quotes turns the style's list into the one the face attribute
        // carries, so each row needs its faces written once.
        std::string unquoted = lead.faces;
        std::erase(unquoted, '\'');
        EXPECT_EQ(opening, "<div lang=\"ja\" style=\"font-family: " + lead.faces +
                               "; font-size: 10pt; color: #000000; background-color: #FFFFFF;\">"
                               "<span style=\"font-family: " +
                               lead.faces + "; font-size: 10pt;\"><font face=\"" + unquoted + "\">")
            << lead.face;
        // The cast matters where char is signed: a byte from 0x80 up would be negative and pass
        // the comparison.
        for (const char c : opening)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << lead.face;

        // The cut at 3 splits the entity into "&n" and "bsp;", so the stream has to join it again
        // before it can write the space. The final line break goes, which leaves "a b".
        const std::string_view fragment = "a&nbsp;b<br>\r\n";
        const std::string block = opening + "a b</font></span></div>";
        EXPECT_EQ(HtmlBlock(fragment, lead.face), block);
        Collect sink;
        THtmlBlockStream stream(sink, lead.face);
        stream.Write(fragment.substr(0, 3));
        stream.Write(fragment.substr(3));
        stream.Finish();
        EXPECT_EQ(sink.bytes, block) << lead.face;
    }
}

TEST(HtmlPageHead, NamesTheCharsetAndEscapesTheTitle)
{
    EXPECT_EQ(HtmlPageHead("UTF-8", "stdin"),
              "<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n"
              "<title>stdin</title>\r\n</head>\r\n<body>\r\n");
    struct Title {
        std::string name;
        std::string shown;
    };
    // A valid character becomes one reference, the emoji too, though it takes four bytes. A byte
    // that belongs to no valid sequence gives one &#xFFFD; each: the encoded surrogate ED A0 80
    // gives three, and with the two control bytes before it the last title shows five.
    for (const Title& t : std::vector<Title>{
             {"a&b<c>\"d\".bas", "a&amp;b&lt;c&gt;&quot;d&quot;.bas"},
             {"名前 😀.bas", "&#x540D;&#x524D; &#x1F600;.bas"},
             // Shift-JIS, a cut sequence, a control byte, a surrogate
             {"\x96\xBC.bas\xE5\x90", "&#xFFFD;&#xFFFD;.bas&#xFFFD;&#xFFFD;"},
             {"a\x01\x7F\xED\xA0\x80", "a&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;"},
         }) {
        // The title is read as UTF-8 even though the page names Shift_JIS; written as references,
        // it stays ASCII and reads the same under either charset.
        const std::string head = HtmlPageHead("Shift_JIS", t.name);
        EXPECT_NE(head.find("<meta charset=\"Shift_JIS\">"), std::string::npos);
        EXPECT_NE(head.find("<title>" + t.shown + "</title>"), std::string::npos) << head;
    }
}

}  // namespace
}  // namespace vintrel
