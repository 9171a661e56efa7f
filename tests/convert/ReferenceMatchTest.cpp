// The fast converter against the plain reference: both fail alike or both give
// the same bytes, whatever the bytes, options and tab width text.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceConverter.h"
#include "Streamed.h"
#include "TestText.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

using test::Capture;
using test::Outcome;
using test::Visible;

void ExpectSame(std::string_view text, const TConvertOptions& options)
{
    const Outcome fast = test::Whole(text, options);
    const Outcome slow = Capture([&] { return reference::ConvertSourceToHtml(text, options); });
    ASSERT_EQ(fast.failed, slow.failed)
        << "input \"" << Visible(text) << "\", TabSpace \"" << Visible(options.TabSpace) << "\"";
    ASSERT_EQ(Visible(fast.bytes), Visible(slow.bytes))
        << "input \"" << Visible(text) << "\", flags " << options.CommentColor << options.ColBold
        << options.ColColor << ", TabSpace \"" << Visible(options.TabSpace) << "\"";
    if (!fast.failed) {
        ASSERT_EQ(FragmentSize(text, options), fast.bytes.size());
    }
}

class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    // Mostly the bytes the converter treats specially, so that they meet each
    // other often; the rest uniform over all 256 values.
    std::string Text()
    {
        static constexpr std::string_view kSpecial = "\r\n \t<>&\"'a\x81";
        const int length = Chance(10) ? Below(400) : Below(40);
        std::string text;
        for (int k = 0; k < length; ++k)
            text += Chance(2) ? kSpecial[static_cast<std::size_t>(Below(kSpecial.size()))]
                              : static_cast<char>(Below(256));
        return text;
    }

    TConvertOptions Options()
    {
        return {.CommentColor = Chance(2), .ColBold = Chance(2), .ColColor = Chance(2), .TabSpace = TabSpace()};
    }

    // Where to cut a text of size bytes: anywhere, often in short pieces, now
    // and then in pieces the length of a block, just under or just over.
    std::vector<std::size_t> Cuts(std::size_t size)
    {
        static constexpr std::array<int, 7> kBlockish = {1, 63, 64, 65, 95, 96, 97};
        std::vector<std::size_t> cuts;
        std::size_t at = 0;
        for (;;) {
            at += static_cast<std::size_t>(Chance(3) ? kBlockish[static_cast<std::size_t>(Below(kBlockish.size()))]
                                                     : Below(Chance(2) ? 8 : 300));
            if (at >= size)
                return cuts;
            cuts.push_back(at);
        }
    }

private:
    // A small width in any of the number forms, or a text that is no number.
    std::string TabSpace()
    {
        std::string blanks(static_cast<std::size_t>(Chance(3) ? Below(3) : 0), ' ');
        const int value = Below(16) - 3;
        if (Chance(4))
            return blanks + Broken();
        if (Chance(2)) {
            std::string sign = value < 0 ? "-" : (Chance(3) ? "+" : "");
            return blanks + sign + (Chance(4) ? "0" : "") + std::to_string(value < 0 ? -value : value);
        }
        static constexpr std::array<const char*, 5> kPrefixes = {"$", "x", "X", "0x", "0X"};
        char hex[16];
        std::snprintf(hex, sizeof hex, Chance(2) ? "%X" : "%x", static_cast<std::uint32_t>(value));
        return blanks + kPrefixes[static_cast<std::size_t>(Below(kPrefixes.size()))] + hex;
    }

    std::string Broken()
    {
        static constexpr std::array<const char*, 14> kBroken = {
            "", " ", "+", "-", "$", "0x", "+-1", "$-1", "2 ", "\t2", "1a", "abc", "100000000000", "$100000000"};
        if (Chance(3)) {
            std::string junk;
            for (int k = Below(4); k >= 0; --k)
                junk += static_cast<char>(Below(256));
            return junk;
        }
        return kBroken[static_cast<std::size_t>(Below(kBroken.size()))];
    }

    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    template <class N>
    int Below(N n)
    {
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng_);
    }

    std::mt19937 rng_;
};

TEST(ReferenceMatch, RandomTextsOptionsAndTabWidths)
{
    Generator generator(20240611);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = generator.Text();
        ExpectSame(text, generator.Options());
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// The stream in random pieces against the reference, under every combination
// of the flags.
TEST(ReferenceMatch, StreamInRandomPieces)
{
    Generator generator(1126);
    for (int round = 0; round < 3000; ++round) {
        std::string text = generator.Text();
        if (round % 10 == 0)
            for (int k = 0; k < 20; ++k)
                text += generator.Text();
        TConvertOptions options = generator.Options();
        for (int flags = 0; flags < 8; ++flags) {
            options.CommentColor = (flags & 1) != 0;
            options.ColBold = (flags & 2) != 0;
            options.ColColor = (flags & 4) != 0;
            const Outcome reference = Capture([&] { return reference::ConvertSourceToHtml(text, options); });
            const std::vector<std::size_t> cuts = generator.Cuts(text.size());
            const Outcome streamed = test::Streamed(text, options, cuts);
            ASSERT_EQ(streamed.failed, reference.failed) << "input \"" << Visible(text) << "\"";
            ASSERT_EQ(Visible(streamed.bytes), Visible(reference.bytes))
                << "input \"" << Visible(text) << "\", flags " << flags << ", TabSpace \""
                << Visible(options.TabSpace) << "\", " << cuts.size() << " cuts";
        }
    }
}

// Long enough that the output passes through many buffer loads, and tabs wide
// enough to be written in several pieces, also right at the block edges.
TEST(ReferenceMatch, LongTextsAndWideTabs)
{
    Generator generator(7);
    std::string text;
    while (text.size() < 200000)
        text += generator.Text();
    ExpectSame(text, {.CommentColor = true, .ColBold = true, .ColColor = false, .TabSpace = "2"});
    ExpectSame(text, {.CommentColor = false, .ColBold = false, .ColColor = true, .TabSpace = "0"});

    const std::string edges = std::string(63, 'x') + "\t\t" + std::string(62, ' ') + "\t" + text.substr(0, 1000);
    for (const char* width : {"255", "256", "257", "3000", "100000"}) {
        ExpectSame(edges, {.TabSpace = width});
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A fragment of several megabytes: the result's memory is large enough to be
// mapped ahead of the writer.
TEST(ReferenceMatch, FragmentOfMegabytes)
{
    Generator generator(31);
    std::string text;
    while (text.size() < 1500000)
        text += generator.Text();
    ExpectSame(text, {.CommentColor = true, .ColBold = true, .ColColor = true, .TabSpace = "4"});
}

// A long text whose every sixteenth kilobyte is plain letters and whose rest is
// blanks and quotes: a size guessed from those kilobytes falls far short, and
// the result must still come out whole.
TEST(ReferenceMatch, TextWhoseSamplesAreUnlikeTheRest)
{
    std::string text;
    while (text.size() < 300000) {
        text += std::string(1024, 'x');
        for (int k = 0; k < 15 * 1024; ++k)
            text += k % 7 == 0 ? '"' : ' ';
    }
    ExpectSame(text, {.CommentColor = true, .ColBold = false, .ColColor = false, .TabSpace = "2"});
}

// Every byte value at a line start, inside a line, before CR and before LF,
// under every combination of the flags.
TEST(ReferenceMatch, EveryByteInEveryPosition)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string text = {c, 'x', c, '\r', '\n', c, c, '\n', c, '\r', c, '\t', c};
        for (int flags = 0; flags < 8; ++flags) {
            const TConvertOptions options = {.CommentColor = (flags & 1) != 0,
                                             .ColBold = (flags & 2) != 0,
                                             .ColColor = (flags & 4) != 0,
                                             .TabSpace = "3"};
            ExpectSame(text, options);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

}  // namespace
}  // namespace vintrel
