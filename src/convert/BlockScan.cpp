#include "convert/BlockScan.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vintrel::kernel {

namespace {

inline BlockClasses PortableClasses(const char* p)
{
    BlockClasses classes;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char c = p[k];
        const std::uint64_t bit = std::uint64_t{1} << k;
        classes.length += kExpansion[static_cast<unsigned char>(c)].size;
        if (static_cast<unsigned char>(c) <= '\'' || c == '<' || c == '>')
            classes.special |= bit;
        switch (c) {
        case ' ':
            classes.blank |= bit;
            break;
        case '\r':
            classes.length += kLineEnd.size();
            classes.cr |= bit;
            break;
        case '\n':
            classes.lf |= bit;
            if (IsLineStartByte(p[k + 1]))
                classes.lineStart |= bit;
            break;
        case '\t':
            classes.tab |= bit;
            break;
        case '\'':
            classes.length += 1;
            classes.apostrophe |= bit;
            break;
        default:
            break;
        }
    }
    return classes;
}

#if defined(__SSE2__)

inline __m128i Splat(int byte)
{
    return _mm_set1_epi8(static_cast<char>(byte));
}

inline __m128i Is(__m128i v, int byte)
{
    return _mm_cmpeq_epi8(v, Splat(byte));
}

// All ones where the byte is at most the given one: nothing is left once that
// is taken away.
inline __m128i AtMost(__m128i v, int byte)
{
    return _mm_cmpeq_epi8(_mm_subs_epu8(v, Splat(byte)), _mm_setzero_si128());
}

inline std::uint64_t Bits(__m128i mask, int part)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(mask))) << (16 * part);
}

inline BlockClasses Sse2Classes(const char* p)
{
    BlockClasses classes;
    __m128i lengths = _mm_setzero_si128();  // per byte lane, at most 4 * 6
    for (int part = 0; part < 4; ++part) {
        const char* q = p + 16 * part;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i blank = Is(v, ' ');
        const __m128i cr = Is(v, '\r');
        const __m128i lf = Is(v, '\n');
        const __m128i tab = Is(v, '\t');
        const __m128i apostrophe = Is(v, '\'');
        const __m128i quote = Is(v, '"');
        const __m128i ampersand = Is(v, '&');
        // 0x3C and 0x3E differ in one bit: one comparison for "<" and ">".
        const __m128i angle = Is(_mm_and_si128(v, Splat(0xFD)), 0x3C);
        // 1 per byte; 5 more for blank, quote and CR ("<br>" CR LF), 3 for "<"
        // and ">", 4 for "&"; adding the all-ones mask of LF and tab takes
        // their 1 away.
        const __m128i sixes = _mm_or_si128(_mm_or_si128(blank, quote), cr);
        const __m128i added = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(sixes, Splat(5)), _mm_and_si128(angle, Splat(3))),
            _mm_and_si128(ampersand, Splat(4)));
        const __m128i lineBytes = _mm_or_si128(lf, tab);
        lengths = _mm_add_epi8(lengths, _mm_add_epi8(_mm_add_epi8(Splat(1), added), lineBytes));
        classes.special |= Bits(_mm_or_si128(AtMost(v, '\''), angle), part);
        classes.blank |= Bits(blank, part);
        classes.cr |= Bits(cr, part);
        classes.lf |= Bits(lf, part);
        classes.tab |= Bits(tab, part);
        classes.apostrophe |= Bits(apostrophe, part);
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        classes.lineStart |= Bits(_mm_andnot_si128(AtMost(next, 0x20), lf), part);
    }
    const __m128i sums = _mm_sad_epu8(lengths, _mm_setzero_si128());
    classes.length = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                     static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    return classes;
}

inline BlockClasses Classes(const char* p)
{
    return Sse2Classes(p);
}

#else

inline BlockClasses Classes(const char* p)
{
    return PortableClasses(p);
}

#endif

// A chunk in blocks of kBlock bytes (fewer only in the last). Every block may be
// read kBlock + kReadSlack bytes far; bytes past the end of the chunk read as
// NUL, which the converter neither escapes nor takes for a line start.
class Blocks {
public:
    explicit Blocks(std::string_view chunk) : p_(chunk.data()), rest_(chunk.size()) {}

    bool Next(const char*& block, std::size_t& count)
    {
        if (rest_ == 0)
            return false;
        if (!inTail_ && rest_ < kBlock + kReadSlack) {
            std::memcpy(tail_, p_, rest_);
            std::memset(tail_ + rest_, 0, sizeof tail_ - rest_);
            p_ = tail_;
            inTail_ = true;
        }
        block = p_;
        count = rest_ < kBlock ? rest_ : kBlock;
        p_ += count;
        rest_ -= count;
        return true;
    }

private:
    const char* p_;
    std::size_t rest_;
    bool inTail_ = false;
    alignas(32) char tail_[2 * kBlock + kReadSlack];
};

// How many times a mark (the column-1 tags, or the comment colour) is opened
// in a block of 64 bytes, for counting the fragment's size without writing it.
// Bit k of opens is set where byte k would open the mark (a line start, an
// apostrophe) and bit k of crs where byte k is a CR, which closes it; open
// says whether the mark is in force before the block, and after it on return.
// Each line (the bytes up to a CR) opens the mark at most once: at its first
// opening byte, unless the mark was already in force when the line began.
// The count is the CRs that close a mark in force, plus one if the mark is in
// force after the block, less one if it already was before it. Which CRs
// close one: adding a bit just after each opening byte to the runs of bytes
// that are neither kind carries through each run to the first byte that
// ends it, so a CR is "reached" when an opening byte stands before it in its
// line, or, for the block's first CR, when the mark was in force before it.
inline std::uint64_t Openings(std::uint64_t opens, std::uint64_t crs, bool& open)
{
    const std::uint64_t either = opens | crs;
    const std::uint64_t neither = ~either;
    const std::uint64_t starts = opens << 1 | (open ? 1 : 0);
    const std::uint64_t reached = (neither ^ (neither + (starts & neither))) | (starts & either);
    const bool last = crs == 0 ? open || opens != 0 : (opens >> (63 - std::countl_zero(crs)) >> 1) != 0;
    const auto count = static_cast<std::uint64_t>(std::popcount(crs & reached)) + (last ? 1 : 0) - (open ? 1 : 0);
    open = last;
    return count;
}

// Copies at most kBlock bytes, 32 at once, which covers most runs without a
// branch: reads and writes up to 31 bytes past the run.
inline char* PutRun(char* at, const char* from, std::size_t size)
{
    std::memcpy(at, from, 32);
    if (size > 32)
        std::memcpy(at + 32, from + 32, 32);
    return at + size;
}

// Indentation is written eight blanks at a time.
constexpr std::array<char, 8 * kNbsp.size()> kEightBlanks = [] {
    std::array<char, 8 * kNbsp.size()> blanks{};
    for (std::size_t k = 0; k < blanks.size(); ++k)
        blanks[k] = kNbsp[k % kNbsp.size()];
    return blanks;
}();

// The output pointer lives in a local variable so that the compiler keeps it in
// a register (stores through char* could alias anything in memory).
char* WriteBlock(const char* block, std::size_t count, char* at, State& carried, OptionPieces& pieces,
                 Output& output)
{
    State state = carried;
    const BlockClasses classes = Classes(block);
    std::uint64_t specials = classes.special;
    const std::uint64_t blanks = classes.blank;
    const std::uint64_t byLineState = classes.cr | classes.lf | classes.tab | classes.apostrophe;
    if (count < kBlock)
        specials &= (std::uint64_t{1} << count) - 1;  // the padding's NULs are no text
    std::size_t done = 0;
    while (specials != 0) {
        auto k = static_cast<std::size_t>(std::countr_zero(specials));
        specials &= specials - 1;
        at = PutRun(at, block + done, k - done);
        done = k + 1;
        // Told by the masks, at hand before the byte is read: most specials
        // write from the table alone, without a branch the text decides.
        if ((byLineState >> k & 1) == 0) {
            at = Put(at, kExpansion[static_cast<unsigned char>(block[k])]);
            continue;
        }
        switch (block[k]) {
        case '\r':
            if (state.columnOne)
                at = Put(at, pieces.columnOneClose);
            at = Put(at, state.comment ? kCommentLineEndPiece : kLineEndPiece);
            state.columnOne = false;
            state.comment = false;
            // CR LF, the usual line end, in one step: the LF is the next special.
            if (k + 1 == count || block[k + 1] != '\n')
                break;
            specials &= specials - 1;
            done = ++k + 1;
            [[fallthrough]];
        case '\n': {
            // The indentation after a line feed, written in one go: the
            // bits of the run of blanks that starts at k + 1.
            const std::uint64_t indentation = blanks & (blanks ^ (blanks + (std::uint64_t{2} << k)));
            if (indentation != 0) {
                const auto width = static_cast<std::size_t>(std::countr_one(blanks >> (k + 1)));
                for (std::size_t n = 0; n < width; n += 8)
                    std::memcpy(at + kNbsp.size() * n, kEightBlanks.data(), kEightBlanks.size());
                at += kNbsp.size() * width;
                specials &= ~indentation;
                done += width;
            } else if (IsLineStartByte(block[k + 1]) && !state.columnOne) {
                at = Put(at, pieces.columnOneOpen);
                state.columnOne = true;
            }
            break;
        }
        case '\t':
            pieces.TabBytes();
            at = pieces.ShortTab() ? Put(at, pieces.tab) : PutTab(at, pieces, output);
            break;
        default:  // apostrophe
            if (pieces.CommentColor() && !state.comment) {
                at = Put(at, kGreenOpenPiece);
                state.comment = true;
            }
            *at++ = '\'';
            break;
        }
    }
    carried = state;
    return PutRun(at, block + done, count - done);
}

}  // namespace

BlockClasses ClassifyPortable(const char* block)
{
    return PortableClasses(block);
}

#if defined(__SSE2__)
BlockClasses ClassifySse2(const char* block)
{
    return Sse2Classes(block);
}
#endif

void Count(std::string_view chunk, State& carried, OptionPieces& pieces, std::uint64_t& total, std::uint64_t limit)
{
    if (chunk.empty())
        return;
    // Every opening is closed once, by its CR or at the end, so both are
    // counted where it opens.
    const std::uint64_t columnOneBytes = std::uint64_t{pieces.columnOneOpen.size} + pieces.columnOneClose.size;
    const std::uint64_t commentBytes = pieces.CommentColor() ? kGreenOpen.size() + kFontClose.size() : 0;

    // 64 bits hold any count: the size grows by a bounded amount per byte, tabs
    // aside, and is checked against the limit after every block with a tab.
    std::uint64_t size = total;
    State state = carried;
    if (columnOneBytes != 0 && state.lineStart && IsLineStartByte(chunk[0]) && !state.columnOne) {
        size += columnOneBytes;
        state.columnOne = true;
    }

    Blocks blocks(chunk);
    const char* block = nullptr;
    std::size_t count = 0;
    while (blocks.Next(block, count)) {
        const BlockClasses classes = Classes(block);
        size += classes.length - (kBlock - count);  // the padding's NULs count one each
        if (classes.tab != 0) {
            size += static_cast<std::uint64_t>(std::popcount(classes.tab)) * pieces.TabBytes();
            if (size > limit)
                ThrowOutOfCapacity();
        }
        if (columnOneBytes != 0)
            size += columnOneBytes * Openings(classes.lineStart, classes.cr, state.columnOne);
        if (commentBytes != 0)
            size += commentBytes * Openings(classes.apostrophe, classes.cr, state.comment);
    }
    if (size > limit)
        ThrowOutOfCapacity();
    state.lineStart = chunk.back() == '\n';
    carried = state;
    total = size;
}

void Write(std::string_view chunk, State& state, OptionPieces& pieces, Output& output)
{
    if (chunk.empty())
        return;
    char* at = output.Room(output.written);
    if (state.lineStart && IsLineStartByte(chunk[0]) && !state.columnOne) {
        at = Put(at, pieces.columnOneOpen);
        state.columnOne = true;
    }
    Blocks blocks(chunk);
    const char* block = nullptr;
    std::size_t count = 0;
    while (blocks.Next(block, count))
        at = WriteBlock(block, count, output.Room(at), state, pieces, output);
    state.lineStart = chunk.back() == '\n';
    output.written = at;
}

}  // namespace vintrel::kernel
