// The preview's markup: the program's own vocabulary and a few inline elements
// take effect, everything else shows as text, and whatever comes in, only the
// few forms of markup the view can lay out at once go out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "PreviewMarkupCheck.h"
#include "model/PreviewMarkup.h"

namespace vintrel {
namespace {

using test::PreviewMarkupFault;
using test::PreviewShownText;

std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t k = 0; k < times; ++k)
        text += piece;
    return text;
}

// The markup inside the block's opening and closing.
std::string Body(std::string_view html)
{
    const std::string markup = PreviewMarkup(html);
    EXPECT_EQ(PreviewMarkupFault(markup), "") << html;
    const std::size_t opening = markup.find("\">") + 2;
    return markup.substr(opening, markup.size() - opening - 6);
}

std::string Shown(std::string_view html)
{
    const std::string markup = PreviewMarkup(html);
    EXPECT_EQ(PreviewMarkupFault(markup), "") << html;
    return PreviewShownText(markup);
}

struct Case {
    std::string html;
    std::string expected;
};

TEST(PreviewMarkup, TheProgramsOwnFragmentAndBlockTakeEffect)
{
    const Case cases[] = {
        {"<b>Sub</b>&nbsp;A()<br>\r\nEnd<br>\r\n", "<span style=\"font-weight: bold\">Sub</span>&nbsp;A()<br>End"},
        {"x&nbsp;<font color=\"#006600\">'&nbsp;c&lt;</font><br>\r\n",
         "x&nbsp;<span style=\"color: #006600\">'&nbsp;c&lt;</span>"},
        // The converter closes a column-1 line's tags in the order it opened them.
        {"<b><font color=\"#000099\">Sub</b></font>&nbsp;x<br>\r\n",
         "<span style=\"font-weight: bold; color: #000099\">Sub</span>&nbsp;x"},
        {"<b><font color=\"#000099\">S</b>t</font>u",
         "<span style=\"font-weight: bold; color: #000099\">S</span>"
         "<span style=\"color: #000099\">t</span>u"},
        {"a<br>\r\n<br>\r\nb<br>\r\n", "a<br><br>b"},
        {"&lt;&gt;&amp;&quot;&apos;&#26085;&#x672C;&LT;", "&lt;&gt;&amp;\"'日本&lt;"},
        // The code block as the clipboard offers it today and as blog editors
        // want it; its faces and size are the view's own.
        {"<div lang=\"ja\" style=\"font-family: 'ＭＳ ゴシック', monospace; font-size: 10pt; color: #000000; "
         "background-color: #FFFFFF;\">x = 1<br>\r\n</div>",
         "<span style=\"color: #000000; background-color: #FFFFFF\">x = 1</span>"},
        {"<div style=\"color: #000000\"><span style=\"font-family: MS Gothic, monospace; font-size: 10pt\">"
         "<font face=\"MS Gothic, monospace\">x<font color=\"#006600\"><span style=\"color: #006600\">'c</span>"
         "</font><br>y</font></span></div>",
         "<span style=\"color: #000000\">x</span><span style=\"color: #006600\">'c</span><br>"
         "<span style=\"color: #000000\">y</span>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body(c.html), c.expected) << c.html;
}

TEST(PreviewMarkup, TheInlineElementsAUserMayAddTakeEffect)
{
    const Case cases[] = {
        {"<i>a</i><em>b</em><u>c</u><s>d</s><strong>e</strong><code>f</code>",
         "<span style=\"font-style: italic\">ab</span><span style=\"text-decoration: underline\">c</span>"
         "<span style=\"text-decoration: line-through\">d</span><span style=\"font-weight: bold\">e</span>f"},
        {"<B><I><U><S>x</S></U></I></B>",
         "<span style=\"font-weight: bold; font-style: italic; text-decoration: underline line-through\">x</span>"},
        // As a browser mends it: y is still italic.
        {"<b><i>x</b>y</i>z",
         "<span style=\"font-weight: bold; font-style: italic\">x</span>"
         "<span style=\"font-style: italic\">y</span>z"},
        {"<font color=red>r</font><font color='#abc'>s</font><span style=\"background-color:#FF0 ; color: Navy\">t",
         "<span style=\"color: #FF0000\">r</span><span style=\"color: #AABBCC\">s</span>"
         "<span style=\"color: #000080; background-color: #FFFF00\">t</span>"},
        // A value not understood is left out, and so is the declaration.
        {"<font color=\"#12345\">a</font><span style=\"color: rgb(1,2,3); margin-top: 9000000px\">b</span>", "ab"},
        {"a<br/>b<BR >c<br />d", "a<br>b<br>c<br>d"},
        {"a</b></font></div>b", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body(c.html), c.expected) << c.html;
}

// Spellings that Qt's importer reads as tags, tags of other elements and
// attributes of other kinds: text, as typed.
TEST(PreviewMarkup, EverythingElseShowsAsText)
{
    const std::string asText[] = {
        Repeated("<p style=\"margin-top:9000000px\">x</p>", 2),
        "<\"table\"><'table'><1table><?xml version=\"1.0\"?><!-- note -->",
        "<\u00A0table><\u3000table><\u2003table>",
        "<embed><input><col><wbr><img src=x><hr><table><tr><td>",
        "</ b></ i>",
        "<a href=\"http://127.0.0.1/\">link</a>",
        "<b x=\"unended>y",
        "<b",
        "a &copy; &nbsp b & c &#; &#xZ;",
    };
    for (const std::string& html : asText)
        EXPECT_EQ(Shown(html), html) << html;
    // An end tag of a known element that is not open changes nothing.
    EXPECT_EQ(Shown("<b onclick=\"x\">a</b><font size=\"7\">b</font><span title=x>c</span><br clear=\"all\">"),
              "<b onclick=\"x\">a<font size=\"7\">b<span title=x>c<br clear=\"all\">");
    // A reference in a tag's name is read, and so the name shows.
    EXPECT_EQ(Shown("<&#116;able>"), "<table>");
    // A vertical tab is no white space in HTML, and a control character shows as U+FFFD.
    EXPECT_EQ(Shown("<\vtable>"), "<\uFFFDtable>");
}

TEST(PreviewMarkup, LinesAndBlanksAsABrowserShowsThem)
{
    const Case cases[] = {
        {"  a \t\r\n b  ", "a b"},
        {"a<br>", "a"},
        {"a<br><br>", "a\n"},
        {"<br>a", "\na"},
        {"a <br> b", "a\nb"},
        {"a&nbsp;&nbsp;b&nbsp;<br>", "a\u00A0\u00A0b\u00A0"},
        {"<div>a</div>b", "a\nb"},
        {"<div>a<br></div>b", "a\nb"},
        {"<div>a<br><br></div>b", "a\n\nb"},
        {"a<div></div><div>b</div>", "a\nb"},
        {"a&#10;&#32;b", "a b"},
        {"\xFF\x01&#0;&#xD800;&#1114112;&#x7F;", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.html), c.expected) << c.html;
    // A blank takes the format of where it stands.
    EXPECT_EQ(Body("<u>a </u>b"), "<span style=\"text-decoration: underline\">a </span>b");
}

TEST(PreviewMarkup, NestingStopsAtItsBound)
{
    constexpr std::size_t kDeep = 10000;
    const std::string html = Repeated("<b>", kDeep) + "x" + Repeated("</b>", kDeep);
    EXPECT_EQ(Body(html),
              "<span style=\"font-weight: bold\">" + Repeated("&lt;b&gt;", kDeep - kPreviewNesting) + "x</span>");
    // Blocks likewise, and what closes inside stays shallow.
    EXPECT_EQ(Shown(Repeated("<div>", kDeep) + "x"), Repeated("<div>", kDeep - kPreviewNesting) + "x");
    EXPECT_EQ(Shown(Repeated("<i><b>x</b></i>", kDeep)), std::string(kDeep, 'x'));
}

TEST(PreviewMarkup, MarkupGrowsWithTheTextAlone)
{
    const std::string images = Repeated("<\"img\">", 10000);
    const std::string markup = PreviewMarkup(images);
    EXPECT_EQ(PreviewShownText(markup), images);
    EXPECT_LT(markup.size(), 2 * images.size());
    const std::string ampersands(kPreviewBytes, '&');
    EXPECT_EQ(PreviewShownText(PreviewMarkup(ampersands)), ampersands);
    // The largest growth: a run of its own for every character.
    const std::string alternating = Repeated("<b>x</b>y", 10000);
    EXPECT_LT(PreviewMarkup(alternating).size(), 6 * alternating.size());
}

TEST(PreviewMarkup, NamesTheBlocksFacesWithTheLeadFaceFirst)
{
    const auto faces = [](std::string_view lead) {
        const std::string markup = PreviewMarkup("x", lead);
        return markup.substr(0, markup.find("; font-size: 10pt;"));
    };
    EXPECT_EQ(faces(""),
              "<div style=\"font-family: 'ＭＳ ゴシック', 'MS Gothic', 'Osaka-Mono', "
              "'Noto Sans Mono CJK JP', 'IPAGothic', monospace");
    EXPECT_EQ(faces("IPAGothic"),
              "<div style=\"font-family: 'IPAGothic', 'ＭＳ ゴシック', 'MS Gothic', "
              "'Osaka-Mono', 'Noto Sans Mono CJK JP', monospace");
    EXPECT_EQ(faces("Arial"), faces(""));
}

TEST(PreviewMarkup, RandomDocumentsGiveOnlyWhatTheViewLaysOutAtOnce)
{
    std::mt19937 random(20270104);
    for (int document = 0; document < 1000; ++document) {
        const std::string html = test::RandomHtml(random, 4000);
        const std::string markup = PreviewMarkup(html);
        ASSERT_EQ(PreviewMarkupFault(markup), "") << html;
        // At most a run of its own for each tag and character.
        ASSERT_LT(markup.size(), 12 * html.size() + 400) << html;
    }
}

TEST(PreviewCut, CutsAfterTheLastLineEndWithinTheLimit)
{
    struct CutCase {
        const char* html;
        std::size_t limit;
        std::size_t cut;
    };
    const CutCase cases[] = {
        {"short", 10, 5},
        {"a<br>b<br>c", 10, 10},
        {"a<br>b<br>c", 9, 5},
        {"a<BR>bbbbbbb", 9, 5},
        {"aaa\r\nbbbbbbb", 9, 5},
        {"aaaaaaa", 4, 4},
        // No line end: never inside a character (日 is three bytes).
        {"aa\xE6\x97\xA5"
         "bb",
         4, 2},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(PreviewCut(c.html, c.limit), c.cut) << c.html << " limit " << c.limit;
}

}  // namespace
}  // namespace vintrel
