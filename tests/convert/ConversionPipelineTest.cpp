// The pipeline's entrance: any split of the input gives the bytes of the
// whole, through every stage; a line past the cap; the encoding decided at
// the first byte that is not ASCII, with nothing held before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JapaneseText.h"
#include "Streamed.h"
#include "convert/ConversionPipeline.h"
#include "convert/Encodings.h"
#include "convert/ExportHeader.h"
#include "convert/HtmlBlock.h"
#include "convert/LineBreaks.h"

namespace vintrel {
namespace {

using namespace std::string_literals;

TPipelineOptions Options(TOutputForm form = TOutputForm::Fragment)
{
    TPipelineOptions options;
    options.convert.ColBold = true;
    options.form = form;
    options.title = "m.bas";
    return options;
}

// A CR that ends one piece and an LF that starts the next are one break,
// wherever the cut falls, in text that needs changes and in text already
// CR LF alike; every form wraps the same fragment.
TEST(PipelineEntrance, EverySplitGivesTheWholeTextsBytes)
{
    const std::vector<std::string> texts = {
        "a\r\n\r\rb\n\nc\r\n\n\r\r\nd\re",
        "a\r\nb\r\n\r\n",
        "\r\n\r\n",
        "\n\r",
        "x\r",
        "Sub A()\n\tx = \"<'\" & y ' c\rEnd Sub",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string fragment = ConvertSourceToHtml(NormaliseLineBreaks(text), Options().convert);
        const std::string expected[] = {
            fragment,
            HtmlBlock(fragment),
            HtmlPageHead("UTF-8", "m.bas") + HtmlBlock(fragment) + std::string(kHtmlPageTail),
        };
        int form = 0;
        for (const TOutputForm f : {TOutputForm::Fragment, TOutputForm::Block, TOutputForm::Page}) {
            EXPECT_EQ(ConvertText(text, Options(f)), expected[form]);
            for (const std::vector<std::size_t>& cuts : test::EverySplit(text.size()))
                ASSERT_EQ(test::Fed(text, Options(f), cuts), expected[form])
                    << cuts.size() << " cuts from " << cuts[0];
            ++form;
        }
    }
}

// Past the cap a line goes on in pieces; a CR at a piece's end waits for the
// LF that may follow it, so the break stays one.
TEST(PipelineEntrance, ALineBeyondTheCapGoesOnInPieces)
{
    constexpr std::size_t cap = TConversionPipeline::kLineCap;
    std::string longLine;
    while (longLine.size() < 2 * cap + 100)
        longLine += "ab \t'<x>";
    for (const std::string& text :
         {"x\r\n" + std::string(cap - 1, 'a') + "\r\nb"s, "x\n" + longLine + "\r\ny"s,
          "Attribute VB_Name = \"M\"\r\n" + longLine + "\r\nAttribute A.VB_X = 1\r\n"s}) {
        TPipelineOptions options = Options();
        options.stripHeader = true;
        const std::string expected = ConvertSourceToHtml(StripExportHeader(NormaliseLineBreaks(text)),
                                                         options.convert);
        for (const std::size_t cut : {std::size_t{3}, cap + 2, cap + 3, text.size() - 3})
            EXPECT_TRUE(test::Fed(text, options, {cut}) == expected) << "cut at " << cut;
        // As the filter reads: in blocks of 64 KiB.
        std::vector<std::size_t> reads;
        for (std::size_t at = 65536; at < text.size(); at += 65536)
            reads.push_back(at);
        EXPECT_TRUE(test::Fed(text, options, reads) == expected);
    }
}

// The syntax mode and the block read on across the cut of a line past the cap
// as if the line were whole: the pipeline cuts after a byte that ends every
// word, and the block before a blank, or before a tag or an entity where the
// line has no blank. The lines hold what waits for the bytes after it: a word
// that is a name before '=', type characters and operators, a member after
// '.', strings and bracketed names with apostrophes, blanks between words.
TEST(PipelineEntrance, ALineBeyondTheCapReadsAsWholeInTheSyntaxModeAndTheBlock)
{
    constexpr std::size_t cap = TConversionPipeline::kLineCap;
    const std::string units[] = {"Name a As b: c = d.Name & \"e'f\" & [g 'h] + i% ^ j!k: ",
                                 "Name=a.Name&\"e'f\"&[g'h]+i%^j!k:"};
    for (const std::string& unit : units) {
        std::string line;
        while (line.size() < cap + 2 * unit.size())
            line += unit;
        const std::string head = "Sub A()\r\n";
        const std::string text = head + line + "\r\nEnd Sub";
        TPipelineOptions options = Options();
        options.convert.SyntaxColor = true;
        const std::string fragment = ConvertSourceToHtml(text, options.convert);
        // A first piece past the cap goes on at once: every place in the unit.
        for (std::size_t k = 0; k < unit.size(); ++k)
            ASSERT_TRUE(test::Fed(text, options, {head.size() + cap + k}) == fragment) << "cut at cap + " << k;
        std::vector<std::size_t> reads;
        for (std::size_t at = 65536; at < text.size(); at += 65536)
            reads.push_back(at);
        options.form = TOutputForm::Block;
        EXPECT_TRUE(test::Fed(text, options, reads) == HtmlBlock(fragment));
    }
}

class CountingSink final : public TFragmentSink {
public:
    void Write(std::string_view bytes) override { size += bytes.size(); }
    std::size_t size = 0;
};

// ASCII reads the same in every encoding, so it goes on at once; from the
// first byte that is not ASCII no more than the decision's window is held.
TEST(PipelineEncoding, NothingIsHeldBeforeTheFirstByteThatIsNotAscii)
{
    for (const TOutputForm form : {TOutputForm::Fragment, TOutputForm::Page}) {
        CountingSink sink;
        TConversionPipeline pipeline(Options(form), sink);
        const std::string lines = "Sub A()\r\n";
        for (int k = 0; k < 100000; ++k)
            pipeline.Feed(lines);
        const std::size_t before = sink.size;
        EXPECT_GT(before, 100000 * lines.size());
        const std::string japanese = test::ToShiftJis("' 合計\r\n");
        std::size_t fed = 0;
        while (sink.size == before && fed < 2 * kDecisionWindow) {
            pipeline.Feed(japanese);
            fed += japanese.size();
        }
        EXPECT_GT(sink.size, before);
        EXPECT_LE(fed, kDecisionWindow + 8 * 1024);  // the window and the converter's buffer
        pipeline.Finish();
    }
}

// The page is UTF-8 whatever the input's encoding; a fragment keeps the
// input's bytes, and the syntax mode and the header's removal read them as
// what they are.
TEST(PipelineEncoding, APageIsDecodedAndAFragmentKeepsItsBytes)
{
    const std::string utf8 = "' 日本語のコメントです\r\n";
    const std::string eucJp =
        "' \xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xB3\xA5\xE1\xA5\xF3\xA5\xC8\xA4\xC7\xA4\xB9\r\n";
    const std::string shiftJis = test::ToShiftJis("' 顧客名を消去する\r\n");
    const std::string page = ConvertText(eucJp, Options(TOutputForm::Page));
    EXPECT_NE(page.find("日本語のコメントです"), std::string::npos) << page;
    EXPECT_NE(ConvertText(shiftJis, Options(TOutputForm::Page)).find("顧客名を消去する"), std::string::npos);
    EXPECT_EQ(ConvertText(shiftJis, Options()), ConvertSourceToHtml(shiftJis, Options().convert));
    EXPECT_EQ(ConvertText(utf8, Options(TOutputForm::Page)), ConvertText(eucJp, Options(TOutputForm::Page)));

    // 表 ends in 0x5C, which only Shift-JIS takes for the second byte of a
    // character: read as UTF-8 the name would end there and the line stay.
    const std::string module = "Attribute VB_Name = \"M\"\r\n" + std::string(70000, ' ') + "\r\n" +
                               test::ToShiftJis("Attribute 表示.VB_Description = \"x\"\r\nSub 表示()\r\n");
    TPipelineOptions strip = Options();
    strip.stripHeader = true;
    strip.convert.SyntaxColor = true;
    const std::string fragment = ConvertText(module, strip);
    EXPECT_EQ(fragment.find("VB_Description"), std::string::npos);
    EXPECT_NE(fragment.find(test::ToShiftJis("表示")), std::string::npos);
}

// A UTF-8 mark is no part of the first line in any mode: an indented first
// line does not start in column 1.
TEST(PipelineEncoding, TheMarkGoesInEveryMode)
{
    for (const bool syntax : {false, true}) {
        TPipelineOptions options = Options();
        options.convert.SyntaxColor = syntax;
        for (const std::optional<TTextEncoding> given : {std::optional<TTextEncoding>(), {TTextEncoding::Utf8}})
            for (const std::vector<std::size_t>& cuts : test::EverySplit(7)) {
                options.encoding = given;
                EXPECT_EQ(test::Fed("\xEF\xBB\xBF  x\r\n", options, cuts), "&nbsp;&nbsp;x<br>\r\n");
            }
    }
    TPipelineOptions shiftJis = Options();
    shiftJis.encoding = TTextEncoding::ShiftJis;
    EXPECT_EQ(ConvertText("\xEF\xBB\xBFx", shiftJis), "<b>\xEF\xBB\xBFx</b>") << "no mark in Shift-JIS";
    TPipelineOptions decoded = Options();
    decoded.encoding = TTextEncoding::Utf8;
    decoded.dropByteOrderMark = false;
    EXPECT_EQ(ConvertText("\xEF\xBB\xBFx", decoded), "<b>\xEF\xBB\xBFx</b>") << "text decoded already";
}

}  // namespace
}  // namespace vintrel
