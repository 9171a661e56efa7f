// The SSE2 scan path: 16 bytes compared at once against each special byte.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/ConverterKernel.h"
#include "convert/Vector128.h"

#if defined(__x86_64__)

namespace vintrel::kernel {

namespace {

#define VINTREL_KERNEL_TARGET __attribute__((target("sse2")))

using namespace v128;

VINTREL_KERNEL_TARGET inline Vector Is(Vector v, int byte)
{
    return Equal(v, Splat(byte));
}

// 0x20 and 0x22 differ in one bit, as do 0x3C and 0x3E: one comparison a pair.
VINTREL_KERNEL_TARGET inline Vector BlankOrQuote(Vector v)
{
    return Is(_mm_or_si128(v, Splat(0x02)), 0x22);
}
VINTREL_KERNEL_TARGET inline Vector LessOrGreater(Vector v)
{
    return Is(And(v, Splat(0xFD)), 0x3C);
}

template <bool kComments, bool kColumnOne>
VINTREL_KERNEL_TARGET BlockCensus Census(const char* p)
{
    BlockCensus census;
    Vector lengths = Splat(0);  // per byte lane, at most 4 * 6
    Vector tabs = Splat(0);
    for (int part = 0; part < 4; ++part) {
        const char* q = p + 16 * part;
        const Vector v = Load(q);
        const Vector cr = Is(v, '\r');
        const Vector lf = Is(v, '\n');
        const Vector tab = Is(v, '\t');
        // 1 per byte; 5 more for blank, quote and CR ("<br>" CR LF), 3 for "<"
        // and ">", 4 for "&"; adding the all-ones mask of LF and tab takes
        // their 1 away.
        const Vector added = _mm_or_si128(
            _mm_or_si128(And(_mm_or_si128(BlankOrQuote(v), cr), Splat(5)), And(LessOrGreater(v), Splat(3))),
            And(Is(v, '&'), Splat(4)));
        lengths = AddBytes(lengths, AddBytes(AddBytes(Splat(1), added), _mm_or_si128(lf, tab)));
        tabs = _mm_sub_epi8(tabs, tab);
        census.cr |= Bits(cr, part);
        if constexpr (kComments)
            census.apostrophe |= Bits(Is(v, '\''), part);
        if constexpr (kColumnOne)
            census.lineStart |= Bits(AndNot(AtMost(Load(q + 1), 0x20), lf), part);
    }
    census.length = SumOfBytes(lengths);
    census.tabs = SumOfBytes(tabs);
    return census;
}

// Every byte that is more than copied, and a few that are not ('!' to '%' and
// control bytes), which the writer copies as it copies any byte.
VINTREL_KERNEL_TARGET BlockSpecials Specials(const char* p)
{
    BlockSpecials bits{0, 0};
    for (int part = 0; part < 4; ++part) {
        const Vector v = Load(p + 16 * part);
        bits.specials |= Bits(_mm_or_si128(AtMost(v, '\''), LessOrGreater(v)), part);
        bits.blanks |= Bits(Is(v, ' '), part);
    }
    return bits;
}

#include "convert/NoBlankRuns.inc"
#include "convert/BlockByBlock.inc"

#include "convert/ConverterKernel.inc"

const Kernel kKernel = {ScanPath::Sse2, Count, Write};

}  // namespace

const Kernel* const kSse2Kernel = &kKernel;

}  // namespace vintrel::kernel

#else

namespace vintrel::kernel {
const Kernel* const kSse2Kernel = nullptr;
}  // namespace vintrel::kernel

#endif
