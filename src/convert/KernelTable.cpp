// The portable scan path: every byte looked up on its own. It runs on any
// processor and is the yardstick the vector paths are tested against.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/ConverterKernel.h"

namespace vintrel::kernel {

namespace {

#define VINTREL_KERNEL_TARGET

template <bool kComments, bool kColumnOne>
BlockCensus Census(const char* p)
{
    BlockCensus census;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char c = p[k];
        const std::uint64_t bit = std::uint64_t{1} << k;
        // CR, LF, tab and apostrophe have size 0 here, so the cases below add what they write: 6
        // for a CR's line end, 1 for an apostrophe, nothing for an LF. Tabs are only counted,
        // since their width comes from the options.
        census.length += kExpansion[static_cast<unsigned char>(c)].size;
        switch (c) {
        case '\r':
            census.length += kLineEnd.size();
            census.cr |= bit;
            break;
        case '\n':
            // For the block's last byte this reads p[kBlock], so one byte beyond the block must be
            // readable.
            if (kColumnOne && IsLineStartByte(p[k + 1]))
                census.lineStart |= bit;
            break;
        case '\t':
            ++census.tabs;
            break;
        case '\'':
            census.length += 1;
            if (kComments)
                census.apostrophe |= bit;
            break;
        default:
            break;
        }
    }
    return census;
}

BlockSpecials Specials(const char* p)
{
    BlockSpecials bits{0, 0};
    for (std::size_t k = 0; k < kBlock; ++k) {
        // Catches entities and the size 0 bytes alike: '<' has 4 and tab 0, while 'a' has 1 and
        // stays out. A blank has 6, so it sets its bit in both masks.
        if (kExpansion[static_cast<unsigned char>(p[k])].size != 1)
            bits.specials |= std::uint64_t{1} << k;
        if (p[k] == ' ')
            bits.blanks |= std::uint64_t{1} << k;
    }
    return bits;
}

#include "convert/NoBlankRuns.inc"
#include "convert/BlockByBlock.inc"

#include "convert/ConverterKernel.inc"

}  // namespace

const Kernel kTableKernel = {ScanPath::Table, Count, Write};

}  // namespace vintrel::kernel
