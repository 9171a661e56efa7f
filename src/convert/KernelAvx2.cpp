// The AVX2 scan path: the nibble classification, 32 bytes at once.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/ConverterKernel.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace vintrel::kernel {

namespace {

// The intrinsics inline only into a function whose target has their instructions, so the helpers
// carry it too, and no flag for the whole file is needed.
#define VINTREL_KERNEL_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

using Vector = __m256i;
inline constexpr int kLanes = 32;

VINTREL_KERNEL_TARGET inline Vector Splat(int byte)
{
    return _mm256_set1_epi8(static_cast<char>(byte));
}

VINTREL_KERNEL_TARGET inline Vector Load(const char* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// part is 0 or 1: the second vector's mask lands in bits 32 to 63. The step through uint32_t keeps
// a set top bit from being sign-extended over the upper half.
VINTREL_KERNEL_TARGET inline std::uint64_t Bits(Vector mask, int part)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(mask))) << (32 * part);
}

VINTREL_KERNEL_TARGET inline Vector Equal(Vector a, Vector b)
{
    return _mm256_cmpeq_epi8(a, b);
}
VINTREL_KERNEL_TARGET inline Vector And(Vector a, Vector b)
{
    return _mm256_and_si256(a, b);
}
// The complement is taken of a, not b, so the order of the arguments matters.
VINTREL_KERNEL_TARGET inline Vector AndNot(Vector a, Vector b)
{
    return _mm256_andnot_si256(a, b);
}
VINTREL_KERNEL_TARGET inline Vector AddBytes(Vector a, Vector b)
{
    return _mm256_add_epi8(a, b);
}
// Looks up in each 16-byte half on its own; an index byte with its top bit set gives 0.
VINTREL_KERNEL_TARGET inline Vector Lookup(Vector table, Vector nibbles)
{
    return _mm256_shuffle_epi8(table, nibbles);
}

// AVX2 has no unsigned byte comparison: the saturating subtraction leaves 0 exactly where v is not
// above byte, for bytes from 0x80 up as well.
VINTREL_KERNEL_TARGET inline Vector AtMost(Vector v, int byte)
{
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(v, Splat(byte)), _mm256_setzero_si256());
}

// The shift works on 16-bit units and drags the neighbour's low bits in; the mask removes them.
VINTREL_KERNEL_TARGET inline Vector HighNibbles(Vector v)
{
    return And(_mm256_srli_epi16(v, 4), Splat(0x0F));
}

// The sums are 64 bits wide, one for each eight bytes, so they cannot overflow as a byte-wise sum
// would.
VINTREL_KERNEL_TARGET inline std::uint64_t SumOfBytes(Vector v)
{
    const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
           static_cast<std::uint64_t>(_mm_extract_epi64(half, 1));
}

template <class... Bytes>
VINTREL_KERNEL_TARGET inline Vector Table(Bytes... bytes)
{
    return _mm256_setr_epi8(static_cast<char>(bytes)..., static_cast<char>(bytes)...);
}

#include "convert/NibbleScan.inc"

// ---------------------------------------------------------------------------
// Whole blocks: every byte whose output is its own (copied, or an entity of a
// blank, quote or ampersand) is expanded four bytes at a time into the scratch,
// without a branch; the scratch is then copied out in the stretches between the
// bytes that depend on the line state, each of which writes its piece by its
// kind and the marks in force (Layout::linePieces).

// A group of four bytes is expanded by one pshufb from a register holding the
// four bytes and the letters of the three entities.
constexpr std::int8_t kNbspAt[] = {4, 5, 6, 7, 8, 9};
constexpr std::int8_t kQuotAt[] = {4, 10, 11, 12, 13, 9};
// "&amp;" borrows the p and the semicolon of "&nbsp;", which is how twelve letters serve three
// entities and leave four places for the source bytes.
constexpr std::int8_t kAmpAt[] = {4, 14, 15, 8, 9};

// By byte: 0 copied, 1 blank, 2 quote, 3 ampersand, 4 written by its kind.
constexpr int kClasses = 5;
constexpr int kGroupCases = kClasses * kClasses * kClasses * kClasses;

struct GroupExpansion {
    // Four six-byte entities make 24 bytes at most, so one vector holds any group; aligned because
    // it is read with an aligned load.
    alignas(32) std::int8_t pattern[32];
};

struct GroupTables {
    std::array<GroupExpansion, kGroupCases> expansions{};
    std::array<std::array<std::uint8_t, 4>, kGroupCases> before{};  // output bytes of the group before byte j
};

// The group number has the first byte as its lowest base-5 digit. "a <b" has the classes 0, 1, 4,
// 0, so it is group 0 + 5 + 100 + 0 = 105, with 0, 1, 7, 7 as its before values and 8 bytes of
// output.
constexpr GroupTables kGroupTables = [] {
    GroupTables tables{};
    for (int group = 0; group < kGroupCases; ++group) {
        std::int8_t* pattern = tables.expansions[static_cast<std::size_t>(group)].pattern;
        int at = 0;
        int digits = group;
        for (int j = 0; j < 4; ++j, digits /= kClasses) {
            tables.before[static_cast<std::size_t>(group)][static_cast<std::size_t>(j)] =
                static_cast<std::uint8_t>(at);
            const auto put = [&](const auto& from) {
                for (const std::int8_t k : from)
                    pattern[at++] = k;
            };
            switch (digits % kClasses) {
            case 0:
                pattern[at++] = static_cast<std::int8_t>(j);
                break;
            case 1:
                put(kNbspAt);
                break;
            case 2:
                put(kQuotAt);
                break;
            case 3:
                put(kAmpAt);
                break;
            // Takes no room in the scratch: its piece goes in between what stands before it and
            // what follows.
            default:
                break;
            }
        }
        // An index with the top bit set makes the shuffle write zeros behind the group's own
        // bytes.
        while (at < 32)
            pattern[at++] = -128;
    }
    return tables;
}();

constexpr std::array<std::uint8_t, 256> kLineKindOf = [] {
    std::array<std::uint8_t, 256> kinds{};
    kinds['<'] = kLessThan;
    kinds['>'] = kGreaterThan;
    kinds['\r'] = kCr;
    kinds['\n'] = kLf;
    kinds['\t'] = kTab;
    kinds['\''] = kApostrophe;
    return kinds;
}();

// Copies in steps of 128 bytes, at least one even for size 0, so both sides need that much room
// past the end. The result points behind the real size, and the next write covers the surplus.
VINTREL_KERNEL_TARGET inline char* CopyStretch(char* at, const char* from, std::size_t size)
{
    std::size_t k = 0;
    do {
        for (std::size_t part = 0; part < 128; part += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k + part), Load(from + k + part));
        k += 128;
    } while (k < size);
    return at + size;
}

// Needs no line state; that comes in with WriteExpanded. On false the plan is only partly filled
// and must not be written.
VINTREL_KERNEL_TARGET bool ExpandBlock(const char* block, BlockPlan& plan, Layout& layout)
{
    alignas(32) std::uint32_t sizes[16];
    std::uint64_t byKind = 0, lf = 0, cr = 0, tabs = 0;
    const Vector classOfLow = Table(1, 0, 2, 0, 0, 0, 3, 4, 0, 4, 4, 0, 4, 4, 4, 0);
    const Vector sizeOfClass = Table(1, 6, 6, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int part = 0; part < kParts; ++part) {
        const Vector v = Load(block + kLanes * part);
        const Classes classes = Classify(v);
        // The low nibble alone would take "P" (0x50) for a blank (0x20); the mask brings ordinary
        // bytes back to class 0.
        const Vector byteClass = And(classes.special, Lookup(classOfLow, classes.low));
        const Vector size = Lookup(sizeOfClass, byteClass);
        const Vector digits = _mm256_maddubs_epi16(byteClass,
                                                   Table(1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5));
        // Pairs were joined as first + 5 * second, at most 24; here they become low + 25 * high,
        // at most 624, the last group case.
        const Vector group = _mm256_madd_epi16(digits, _mm256_set1_epi32(25 << 16 | 1));
        const Vector groupSize = _mm256_madd_epi16(_mm256_maddubs_epi16(size, Splat(1)), _mm256_set1_epi16(1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.cases + 8 * part), group);
        _mm256_store_si256(reinterpret_cast<__m256i*>(sizes + 8 * part), groupSize);
        byKind |= Bits(Equal(byteClass, Splat(4)), part);
        lf |= Bits(Equal(v, Splat('\n')), part);
        cr |= Bits(Equal(v, Splat('\r')), part);
        tabs |= Bits(Equal(v, Splat('\t')), part);
    }
    if (tabs != 0) {
        // Asked only once a tab is met, because the tab option is parsed no earlier.
        layout.TabBytes();
        if (!layout.ShortTab())
            return false;
    }
    const Vector letters = Table(0, 0, 0, 0, '&', 'n', 'b', 's', 'p', ';', 'q', 'u', 'o', 't', 'a', 'm');
    std::uint32_t end = 0;
    for (int g = 0; g < 16; ++g) {
        // Reads 16 bytes though only four count, so for the last group 12 bytes past the block
        // must be readable.
        const Vector bytes = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 4 * g)));
        // Puts the four source bytes at the start of both halves, since output bytes from 16 on
        // are looked up in the upper one.
        const Vector source = _mm256_blend_epi32(letters, bytes, 0x11);
        const Vector pattern = _mm256_load_si256(
            reinterpret_cast<const __m256i*>(kGroupTables.expansions[plan.cases[g]].pattern));
        // Stores 32 bytes but advances by the group's size; the next group overwrites the rest.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.expanded + end), Lookup(source, pattern));
        plan.starts[g] = end;
        end += sizes[g];
    }
    plan.starts[16] = end;
    // An LF right after a CR goes with the CR.
    plan.byKind = byKind & ~(lf & cr << 1);
    // Only the pointer is kept: the text must stay in place until WriteExpanded has read it.
    plan.block = block;
    return true;
}

VINTREL_KERNEL_TARGET char* WriteExpanded(const BlockPlan& plan, char* at, State& state, const Layout& layout)
{
    const char* block = plan.block;
    std::uint64_t kinds = plan.byKind;
    // Bit 0 is column one, bit 1 the comment; together they index the piece tables.
    unsigned marks = (state.columnOne ? 1U : 0U) | (state.comment ? 2U : 0U);
    std::uint32_t from = 0;
    while (kinds != 0) {
        const auto k = static_cast<std::size_t>(std::countr_zero(kinds));
        kinds &= kinds - 1;
        // The group's start plus the output before this byte within it. The byte itself has no
        // width there, so the next stretch begins at the same place.
        const std::uint32_t to = plan.starts[k >> 2] + kGroupTables.before[plan.cases[k >> 2]][k & 3];
        at = CopyStretch(at, plan.expanded + from, to - from);
        from = to;
        // Without branches: which of the kinds stands here is up to the text.
        const auto byte = static_cast<unsigned char>(block[k]);
        const auto next = static_cast<unsigned char>(block[k + 1]);
        // A CR in the block's last byte is not paired: the LF then comes as the first byte of the
        // next block and is written by its own kind.
        const unsigned crLf = static_cast<unsigned>(byte == '\r') & static_cast<unsigned>(next == '\n') &
                              static_cast<unsigned>(k + 1 < kBlock);
        const unsigned lineStart = static_cast<unsigned>(IsLineStartByte(block[k + 1 + crLf]));
        // Relies on the order of the kinds: a CR moves on by one for its LF, and a line break by
        // one more when a line-start byte follows.
        const unsigned kind = kLineKindOf[byte] + crLf +
                              ((crLf | static_cast<unsigned>(byte == '\n')) & lineStart);
        const LinePiece& piece = layout.linePieces[kind][marks];
        // Copies a fixed 64 bytes whatever the piece's size, to avoid a branch; only piece.size of
        // them count.
        for (std::size_t half = 0; half < 64; half += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + half),
                                Load(reinterpret_cast<const char*>(&piece) + half));
        at += piece.size;
        marks = layout.marksAfter[kind][marks];
    }
    at = CopyStretch(at, plan.expanded + from, plan.starts[16] - from);
    state.columnOne = (marks & 1) != 0;
    state.comment = (marks & 2) != 0;
    return at;
}

// Stands before the include because the included code sees only what is declared above it.
inline constexpr bool kWritesWholeBlocks = true;

#include "convert/ConverterKernel.inc"

const Kernel kKernel = {ScanPath::Avx2, Count, Write};

}  // namespace

// To be called only on a processor with AVX2, BMI1, BMI2 and POPCNT.
const Kernel* const kAvx2Kernel = &kKernel;

}  // namespace vintrel::kernel

#else

namespace vintrel::kernel {
// Null on other processors, so the pointer must be tested before use.
const Kernel* const kAvx2Kernel = nullptr;
}  // namespace vintrel::kernel

#endif
