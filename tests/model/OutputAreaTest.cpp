#include <gtest/gtest.h>

#include <string>

#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"
#include "model/OutputArea.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

TEST(OutputArea, EveryKindOfLineBreakCostsALine)
{
    struct Case {
        std::string text;
        std::size_t lines;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\r\nb\r\n", 2},
        {"a\nb", 1},
        {"a\rb\r", 2},
        {"\r\r\n\n", 3},
        {"a\xE2\x80\xA9"
         "b",
         1},  // U+2029 starts a block of its own
        {"a\xE2\x80\xA8"
         "b",
         0},  // U+2028 breaks within a block
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputCost(c.text), c.text.size() + c.lines * kLineCost) << c.text;
}

// Ten million empty lines are 60 MB of fragment, which the bytes alone would
// let in; the text widget would take most of a minute and gigabytes for them.
TEST(OutputArea, ATextOfManyEmptyLinesIsRefusedThoughItsBytesWouldFit)
{
    const std::string source = NormaliseLineBreaks(std::string(10'000'000, '\r'));
    const std::string fragment = ConvertSourceToHtml(source, TConvertOptions{}, kOutputCapacity);
    ASSERT_LT(fragment.size() + 2, kOutputCapacity);
    EXPECT_THROW(CheckOutputCapacity(fragment), EOutOfCapacity);
    EXPECT_THROW((void)AppendedLine(std::string(), fragment), EOutOfCapacity);
    EXPECT_THROW(CheckOutputCapacity(source), EOutOfCapacity);
}

// A large conversion of ordinary code still fits: 24 MB of fragment in lines
// of some forty bytes, what ten megabytes of a module convert to.
TEST(OutputArea, OrdinaryCodeFitsAndBytesAloneReachTheCapacity)
{
    std::string text;
    const std::string line = "<b>Public</b>&nbsp;Sub&nbsp;Test()<br>\r\n";
    while (text.size() < (24u << 20))
        text += line;
    EXPECT_NO_THROW(CheckOutputCapacity(text));
    EXPECT_THROW(CheckOutputCapacity(std::string(kOutputCapacity + 1, 'a')), EOutOfCapacity);
    EXPECT_NO_THROW(CheckOutputCapacity(std::string(kOutputCapacity, 'a')));
}

TEST(OutputArea, AppendingALineBreaksTheLastLineFirst)
{
    EXPECT_EQ(AppendedLine("", "x"), "x\r\n");
    EXPECT_EQ(AppendedLine("a\r\n", "x"), "a\r\nx\r\n");
    EXPECT_EQ(AppendedLine("a", "x"), "a\r\nx\r\n");
    EXPECT_EQ(AppendedLine("a\n", ""), "a\n\r\n");
    // Right at the capacity, and one byte past it.
    const std::string full(kOutputCapacity - 2 - kLineCost, 'a');
    EXPECT_EQ(AppendedLine("", full).size(), full.size() + 2);
    EXPECT_THROW((void)AppendedLine("", full + 'a'), EOutOfCapacity);
}

TEST(OutputArea, TheWidgetIsGivenLfForEveryCrLf)
{
    EXPECT_EQ(ShownText("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ShownText("a\rb\n\r\r\n"), "a\rb\n\r\n");
    EXPECT_EQ(ShownText(""), "");
}

}  // namespace
}  // namespace vintrel
