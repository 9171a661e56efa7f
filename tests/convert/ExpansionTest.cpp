// Converting a whole text sizes its result from a sample of the text, without
// counting it, only where the text cannot pass the caller's limit: with a tab
// width of at most five, no text of n bytes makes more than 31 n + 64 bytes.
// Should a new span or entity ever make more, a text near the limit would get
// past its check unseen.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/HtmlConverter.h"

namespace vintrel {
namespace {

constexpr std::size_t kMostPerByte = 31;
constexpr std::size_t kMostAtTheEnd = 64;

std::vector<TConvertOptions> EveryOptionSet()
{
    std::vector<TConvertOptions> all;
    for (const char* tab : {"0", "1", "5", "+5", " 5", "05"}) {
        for (int flags = 0; flags < 16; ++flags) {
            TConvertOptions options;
            options.CommentColor = (flags & 1) != 0;
            options.ColBold = (flags & 2) != 0;
            options.ColColor = (flags & 4) != 0;
            options.SyntaxColor = (flags & 8) != 0;
            options.TabSpace = tab;
            all.push_back(options);
        }
    }
    return all;
}

std::string Shown(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    return shown;
}

void ExpectWithinTheBound(const std::string& text, const TConvertOptions& options)
{
    const std::size_t size = FragmentSize(text, options);
    EXPECT_LE(size, kMostPerByte * text.size() + kMostAtTheEnd)
        << "[" << Shown(text) << "] tab " << options.TabSpace << " comment " << options.CommentColor << " bold "
        << options.ColBold << " colour " << options.ColColor << " syntax " << options.SyntaxColor;
}

TEST(Expansion, NoTextMakesMoreThanItsBoundAtATabWidthOfFiveOrLess)
{
    // Each kind of byte alone, at the start of a line (where the column-one
    // spans open), after a blank, in a comment, in a string, as a keyword, and
    // repeated so that the line ends' closing spans count too.
    const char* const units[] = {
        "\t",      " ",        "'",          "\"",       "<",       ">",        "&",      "\n",     "\r",
        "\r\n",    "x",        "\x80",       "\xff",     "\t\n",    "'\n",      "\"\n",   "x\n",    " x\n",
        "\t'",     "If\n",     "If",         "Rem\n",    "Rem x\n", "x _\n",    "'_\n",   "\"\"\n", "x'\n",
        "\"'\"\n", "End If\n", "If If If\n", "\t\t\t\t", "&&&&",    "\"\"\"\"", "\r\r\r",
    };
    for (const TConvertOptions& options : EveryOptionSet()) {
        for (const char* unit : units) {
            for (const int times : {1, 2, 3, 100}) {
                std::string text;
                for (int k = 0; k < times; ++k)
                    text += unit;
                ExpectWithinTheBound(text, options);
            }
        }
    }
}

TEST(Expansion, RandomTextsOfTheCostliestBytesStayWithinTheBound)
{
    const std::string alphabet = "\t '\"<&\n\rIfRemx_E";
    const std::vector<TConvertOptions> all = EveryOptionSet();
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(1 + random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        ExpectWithinTheBound(text, all[random() % all.size()]);
    }
}

}  // namespace
}  // namespace vintrel
