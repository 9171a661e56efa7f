// The block scan has one classifier per build: SSE2 where the compiler targets
// it, else a portable table loop. On x86-64 both are built, and the SSE2 one
// must take every block apart exactly as the portable one does, so that the
// portable one stays tested where it is never the one that runs.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <random>
#include <string_view>

#include "convert/BlockScan.h"

namespace vintrel::converter {

void PrintTo(const BlockClasses& c, std::ostream* os)
{
    *os << std::hex << "{special " << c.special << " blank " << c.blank << " cr " << c.cr << " tab " << c.tab
        << " apostrophe " << c.apostrophe << " lineStart " << c.lineStart << "}";
}

namespace {

// A block and the bytes after it that a classifier may read.
using Bytes = std::array<char, kBlock + kReadSlack>;

#if defined(__SSE2__)

TEST(BlockClassifier, EveryByteInEveryLaneAsThePortableOne)
{
    // The lane after the block is there for an LF in the last lane, which
    // looks at the byte after it.
    for (const char filler : {'x', ' ', '\n', '\0'}) {
        for (std::size_t lane = 0; lane <= kBlock; ++lane) {
            for (int byte = 0; byte < 256; ++byte) {
                Bytes block;
                block.fill(filler);
                block[lane] = static_cast<char>(byte);
                ASSERT_EQ(ClassifySse2(block.data()), ClassifyPortable(block.data()))
                    << "byte " << byte << " in lane " << lane << " among '" << filler << "'";
            }
        }
    }
}

TEST(BlockClassifier, RandomBlocksAsThePortableOne)
{
    // Any byte, and the bytes that matter most, thick on the ground.
    constexpr std::string_view kSpecials = "\r\n\t '\"<>&=;x\x80\xff";
    std::mt19937 random(20261219);
    for (int trial = 0; trial < 20000; ++trial) {
        Bytes block;
        for (char& c : block)
            c = trial % 2 == 0 ? static_cast<char>(random()) : kSpecials[random() % kSpecials.size()];
        ASSERT_EQ(ClassifySse2(block.data()), ClassifyPortable(block.data()))
            << "trial " << trial << ": " << std::string_view(block.data(), kBlock + 1);
    }
}

#endif

TEST(BlockClassifier, PortableOneByTheBytesOfALine)
{
    Bytes block;
    block.fill('x');
    const std::string_view line = "\tIf a < b Then ' \"c\" & d\r\nEnd";
    line.copy(block.data(), line.size());
    const BlockClasses classes = ClassifyPortable(block.data());
    const auto bit = [](std::size_t k) { return std::uint64_t{1} << k; };
    EXPECT_EQ(classes.tab, bit(0));
    EXPECT_EQ(classes.cr, bit(24));
    EXPECT_EQ(classes.apostrophe, bit(15));
    EXPECT_EQ(classes.lineStart, bit(25));
    EXPECT_EQ(classes.blank, bit(3) | bit(5) | bit(7) | bit(9) | bit(14) | bit(16) | bit(20) | bit(22));
    EXPECT_EQ(classes.special, classes.tab | classes.cr | bit(25) | classes.apostrophe | classes.blank | bit(6) |
                                   bit(17) | bit(19) | bit(21));
}

}  // namespace
}  // namespace vintrel::converter
