#include "convert/HtmlConverter.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// VINTREL_NO_SIMD builds the portable scan on any machine, for the tests.
#if defined(__SSE2__) && !defined(VINTREL_NO_SIMD)
#define VINTREL_SSE2_SCAN 1
#include <emmintrin.h>
#endif

#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

// Two passes over the text: the first counts the fragment's exact size, so
// that a fragment over the limit is refused before anything is allocated and
// the result is allocated once; the second writes it. Both read the text in
// blocks of 64 bytes classified at once (with SSE2 where there is SSE2, byte by
// byte elsewhere), so that ordinary bytes are copied in runs and the line state
// is looked at only where a CR, LF, tab or apostrophe stands.

namespace vintrel {

namespace {

using namespace std::string_view_literals;

constexpr auto kBoldOpen = "<b>"sv;
constexpr auto kBoldClose = "</b>"sv;
constexpr auto kBlueOpen = "<font color=\"#000099\">"sv;
constexpr auto kGreenOpen = "<font color=\"#006600\">"sv;
constexpr auto kFontClose = "</font>"sv;
constexpr auto kCommentLineEnd = "</font><br>\r\n"sv;
constexpr auto kLineEnd = "<br>\r\n"sv;
constexpr auto kNbsp = "&nbsp;"sv;

// A literal padded so that one fixed-size copy writes it; the output then moves
// on by its real size. Fixed sizes become plain register stores, no calls.
template <std::size_t Capacity>
struct Padded {
    constexpr Padded() = default;
    constexpr explicit Padded(std::string_view text) { *this += text; }
    constexpr Padded& operator+=(std::string_view text)
    {
        for (const char c : text)
            bytes[size++] = c;
        return *this;
    }

    char bytes[Capacity - 1] = {};
    std::uint8_t size = 0;
};

template <std::size_t Capacity>
char* Put(char* at, const Padded<Capacity>& piece)
{
    static_assert(sizeof piece == Capacity);
    std::memcpy(at, &piece, Capacity);
    return at + piece.size;
}

using Piece = Padded<32>;  // room for the longest literal, a column-1 opening

constexpr Piece kLineEndPiece(kLineEnd);
constexpr Piece kCommentLineEndPiece(kCommentLineEnd);
constexpr Piece kGreenOpenPiece(kGreenOpen);
constexpr Piece kFontClosePiece(kFontClose);

// What each byte writes when its output depends on the byte alone: itself, or
// an entity. The structural bytes (CR, LF, tab, apostrophe) have size 0: what
// they write depends on the options and the line state.
using Expansion = Padded<8>;

constexpr std::array<Expansion, 256> kExpansion = [] {
    std::array<Expansion, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        table[static_cast<std::size_t>(b)] += std::string_view(&byte, 1);
    }
    table[' '] = Expansion(kNbsp);
    table['"'] = Expansion("&quot;"sv);
    table['<'] = Expansion("&lt;"sv);
    table['>'] = Expansion("&gt;"sv);
    table['&'] = Expansion("&amp;"sv);
    for (const char c : "\r\n\t'"sv)
        table[static_cast<unsigned char>(c)] = Expansion();
    return table;
}();

bool IsLineStartByte(char first)
{
    return static_cast<unsigned char>(first) > 0x20;
}

// ---------------------------------------------------------------------------
// Block scans

constexpr std::size_t kBlock = 64;
// Readable bytes after every block: runs are copied 16 bytes at a time, and a
// line feed looks at the byte after it.
constexpr std::size_t kReadSlack = 16;

// What the count needs of a block. The masks have one bit per byte; those the
// options make irrelevant stay 0.
struct BlockCensus {
    std::uint64_t length = 0;      // output bytes, line state and tabs aside
    std::uint64_t tabs = 0;        // how many
    std::uint64_t cr = 0;
    std::uint64_t apostrophe = 0;  // when comments are coloured
    std::uint64_t lineStart = 0;   // LFs before a byte above 0x20, when column 1 is formatted
};

// For the writer.
struct BlockSpecials {
    std::uint64_t specials;  // bytes that are more than copied, and maybe some that are not
    std::uint64_t blanks;
};

#if defined(VINTREL_SSE2_SCAN)

inline __m128i Splat(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline std::uint64_t Bits(__m128i mask, int part)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(mask))) << (16 * part);
}

inline __m128i Equal(__m128i v, int byte) { return _mm_cmpeq_epi8(v, Splat(byte)); }

inline __m128i AtMost(__m128i v, int byte)
{
    return _mm_cmpeq_epi8(_mm_subs_epu8(v, Splat(byte)), _mm_setzero_si128());
}

// 0x20 and 0x22 differ in one bit, as do 0x3C and 0x3E: one comparison a pair.
inline __m128i BlankOrQuote(__m128i v) { return Equal(_mm_or_si128(v, Splat(0x02)), 0x22); }
inline __m128i LessOrGreater(__m128i v) { return Equal(_mm_and_si128(v, Splat(0xFD)), 0x3C); }

inline std::uint64_t SumOfBytes(__m128i v)
{
    const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

template <bool kComments, bool kColumnOne>
BlockCensus Census(const char* p)
{
    BlockCensus census;
    __m128i lengths = _mm_setzero_si128();  // per byte lane, at most 4 * 6
    __m128i tabs = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
        const char* q = p + 16 * part;
        const __m128i v = Load(q);
        const __m128i cr = Equal(v, '\r');
        const __m128i lf = Equal(v, '\n');
        const __m128i tab = Equal(v, '\t');
        // 1 per byte; 5 more for blank, quote and CR ("<br>" CR LF), 3 for "<"
        // and ">", 4 for "&"; adding the all-ones mask of LF and tab takes
        // their 1 away.
        const __m128i added = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(_mm_or_si128(BlankOrQuote(v), cr), Splat(5)),
                         _mm_and_si128(LessOrGreater(v), Splat(3))),
            _mm_and_si128(Equal(v, '&'), Splat(4)));
        lengths = _mm_add_epi8(lengths, _mm_add_epi8(_mm_add_epi8(Splat(1), added), _mm_or_si128(lf, tab)));
        tabs = _mm_sub_epi8(tabs, tab);
        census.cr |= Bits(cr, part);
        if constexpr (kComments)
            census.apostrophe |= Bits(Equal(v, '\''), part);
        if constexpr (kColumnOne)
            census.lineStart |= Bits(_mm_andnot_si128(AtMost(Load(q + 1), 0x20), lf), part);
    }
    census.length = SumOfBytes(lengths);
    census.tabs = SumOfBytes(tabs);
    return census;
}

// Every byte that is more than copied, and a few that are not ('!' to '%' and
// control bytes), which the writer copies as it copies any byte.
BlockSpecials Specials(const char* p)
{
    BlockSpecials bits{0, 0};
    for (int part = 0; part < 4; ++part) {
        const __m128i v = Load(p + 16 * part);
        bits.specials |= Bits(_mm_or_si128(AtMost(v, '\''), LessOrGreater(v)), part);
        bits.blanks |= Bits(Equal(v, ' '), part);
    }
    return bits;
}

#else

template <bool kComments, bool kColumnOne>
BlockCensus Census(const char* p)
{
    BlockCensus census;
    for (std::size_t k = 0; k < kBlock; ++k) {
        const char c = p[k];
        const std::uint64_t bit = std::uint64_t{1} << k;
        census.length += kExpansion[static_cast<unsigned char>(c)].size;
        switch (c) {
        case '\r':
            census.length += kLineEnd.size();
            census.cr |= bit;
            break;
        case '\n':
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
        if (kExpansion[static_cast<unsigned char>(p[k])].size != 1)
            bits.specials |= std::uint64_t{1} << k;
        if (p[k] == ' ')
            bits.blanks |= std::uint64_t{1} << k;
    }
    return bits;
}

#endif

// Calls visit(block, count) for the text in blocks of kBlock bytes (count is
// less only for the last). Every block may be read kBlock + kReadSlack bytes
// far; bytes past the end of the text read as NUL, which the converter neither
// escapes nor takes for a line start.
template <class Visit>
void ForEachBlock(std::string_view text, Visit&& visit)
{
    const char* p = text.data();
    std::size_t rest = text.size();
    for (; rest >= kBlock + kReadSlack; rest -= kBlock, p += kBlock)
        visit(p, kBlock);
    alignas(16) char tail[2 * kBlock + kReadSlack] = {};
    std::memcpy(tail, p, rest);
    for (const char* q = tail; rest > 0; q += kBlock) {
        const std::size_t count = rest < kBlock ? rest : kBlock;
        visit(q, count);
        rest -= count;
    }
}

// ---------------------------------------------------------------------------
// Options and line state

// What the options make of the pieces that depend on them.
class Layout {
public:
    explicit Layout(const TConvertOptions& options) : options_(options)
    {
        if (options.ColBold) {
            columnOneOpen += kBoldOpen;
            columnOneClose += kBoldClose;
        }
        if (options.ColColor) {
            columnOneOpen += kBlueOpen;
            columnOneClose += kFontClose;
        }
    }

    bool CommentColor() const { return options_.CommentColor; }
    bool FormatsColumnOne() const { return columnOneOpen.size != 0; }

    // The bytes one tab writes. TabSpace is parsed at the first tab only, so
    // that a text without tabs converts whatever TabSpace holds.
    std::uint64_t TabBytes()
    {
        if (tabBytes_ < 0) {
            const std::int32_t n = StrToInt(options_.TabSpace);
            tabBytes_ = n > 0 ? std::int64_t{n} * static_cast<std::int64_t>(kNbsp.size()) : 0;
        }
        return static_cast<std::uint64_t>(tabBytes_);
    }

    Piece columnOneOpen;
    Piece columnOneClose;

private:
    const TConvertOptions& options_;
    std::int64_t tabBytes_ = -1;
};

// The marks of the line being converted.
struct LineState {
    bool columnOne = false;
    bool comment = false;
};

// ---------------------------------------------------------------------------
// Counting

// The count for one combination of the options that matter to it, so that the
// block scan computes only the masks that combination needs.
template <bool kComments, bool kColumnOne>
std::size_t CountFragment(std::string_view text, Layout& layout, std::size_t limit)
{
    // Every opening is closed once, by its CR or at the end, so both are
    // counted where it opens.
    const std::uint64_t columnOneBytes = std::uint64_t{layout.columnOneOpen.size} + layout.columnOneClose.size;
    const std::uint64_t commentBytes = kGreenOpen.size() + kFontClose.size();

    // 64 bits hold any count: the size grows by a bounded amount per byte, tabs
    // aside, and is checked against the limit after every block with a tab.
    std::uint64_t size = 0;
    const auto checkLimit = [&size, limit] {
        if (size > limit)
            throw EOutOfCapacity(std::string(msg::kMemoLimit));
    };
    LineState state;
    if (kColumnOne && !text.empty() && IsLineStartByte(text[0])) {
        size += columnOneBytes;
        state.columnOne = true;
    }

    ForEachBlock(text, [&](const char* block, std::size_t count) {
        const BlockCensus census = Census<kComments, kColumnOne>(block);
        size += census.length - (kBlock - count);  // the padding's NULs count one each
        if (census.tabs != 0) {
            size += census.tabs * layout.TabBytes();
            checkLimit();
        }
        if constexpr (kComments || kColumnOne) {
            // Each stretch of the block up to a CR opens each mark at most once.
            std::uint64_t crs = census.cr;
            std::uint64_t stretch = ~std::uint64_t{0};
            for (;;) {
                const std::uint64_t cr = crs & (~crs + 1);
                const std::uint64_t here = cr != 0 ? stretch & (cr - 1) : stretch;
                if ((census.lineStart & here) != 0 && !state.columnOne) {
                    size += columnOneBytes;
                    state.columnOne = true;
                }
                if ((census.apostrophe & here) != 0 && !state.comment) {
                    size += commentBytes;
                    state.comment = true;
                }
                if (cr == 0)
                    break;
                state = {};
                crs &= crs - 1;
                stretch = ~((cr << 1) - 1);
            }
        }
    });
    checkLimit();
    return static_cast<std::size_t>(size);
}

std::size_t CountFragment(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    Layout layout(options);
    if (options.CommentColor)
        return layout.FormatsColumnOne() ? CountFragment<true, true>(text, layout, limit)
                                         : CountFragment<true, false>(text, layout, limit);
    return layout.FormatsColumnOne() ? CountFragment<false, true>(text, layout, limit)
                                     : CountFragment<false, false>(text, layout, limit);
}

// ---------------------------------------------------------------------------
// Writing

// Builds the fragment in a buffer small enough to stay in the first-level cache
// and moves it to the result in large pieces. The output pointer lives in a
// local variable of each block so that the compiler keeps it in a register
// (stores through char* could alias any member).
class FragmentWriter {
public:
    FragmentWriter(const TConvertOptions& options, std::string& out) : layout_(options), out_(out) {}

    void Write(std::string_view text)
    {
        char* at = buffer_;
        if (!text.empty() && IsLineStartByte(text[0])) {
            at = Put(at, layout_.columnOneOpen);
            state_.columnOne = true;
        }
        ForEachBlock(text, [&](const char* block, std::size_t count) {
            if (static_cast<std::size_t>(buffer_ + kBuffer - at) < kBlockOutput)
                at = Flush(at);
            at = WriteBlock(block, count, at);
        });

        // The last line may lack its CR; close it the way a CR would so that
        // the fragment stays balanced when pasted into a page.
        if (state_.columnOne)
            at = Put(at, layout_.columnOneClose);
        if (state_.comment)
            at = Put(at, kFontClosePiece);
        Flush(at);
    }

private:
    // Every byte of a block writes at most 32 bytes (a CR closing both marks
    // is the longest), tabs aside, plus the overrun of the fixed-size copies.
    static constexpr std::size_t kBlockOutput = kBlock * 32 + 32;
    static constexpr std::size_t kBuffer = 16384;
    static constexpr std::uint64_t kTabPiece = 256;

    char* Flush(char* at)
    {
        out_.append(buffer_, static_cast<std::size_t>(at - buffer_));
        return buffer_;
    }

    // Copies fewer than kBlock bytes, 16 at a time: reads and writes up to 15
    // bytes past the run.
    static char* PutRun(char* at, const char* from, std::size_t size)
    {
        std::memcpy(at, from, 16);
        for (std::size_t k = 16; k < size; k += 16)
            std::memcpy(at + k, from + k, 16);
        return at + size;
    }

    char* WriteBlock(const char* block, std::size_t count, char* at)
    {
        LineState state = state_;
        auto [specials, blanks] = Specials(block);
        if (count < kBlock)
            specials &= (std::uint64_t{1} << count) - 1;  // the padding's NULs are no text
        std::size_t done = 0;
        while (specials != 0) {
            const auto k = static_cast<std::size_t>(std::countr_zero(specials));
            specials &= specials - 1;
            at = PutRun(at, block + done, k - done);
            done = k + 1;
            const Expansion& expansion = kExpansion[static_cast<unsigned char>(block[k])];
            at = Put(at, expansion);
            if (expansion.size != 0)
                continue;
            switch (block[k]) {
            case '\r':
                if (state.columnOne)
                    at = Put(at, layout_.columnOneClose);
                at = Put(at, state.comment ? kCommentLineEndPiece : kLineEndPiece);
                state = {};
                break;
            case '\n': {
                // The indentation after a line feed, written in one go: the
                // bits of the run of blanks that starts at k + 1.
                const std::uint64_t indentation = blanks & (blanks ^ (blanks + (std::uint64_t{2} << k)));
                if (indentation != 0) {
                    const auto width = static_cast<std::size_t>(std::countr_one(blanks >> (k + 1)));
                    for (std::size_t n = 0; n < width; ++n)
                        at = Put(at, kExpansion[' ']);
                    specials &= ~indentation;
                    done += width;
                } else if (IsLineStartByte(block[k + 1]) && !state.columnOne) {
                    at = Put(at, layout_.columnOneOpen);
                    state.columnOne = true;
                }
                break;
            }
            case '\t':
                at = PutTab(at);
                break;
            default:  // apostrophe
                if (layout_.CommentColor() && !state.comment) {
                    at = Put(at, kGreenOpenPiece);
                    state.comment = true;
                }
                *at++ = '\'';
                break;
            }
        }
        state_ = state;
        return PutRun(at, block + done, count - done);
    }

    // A tab of any width, in pieces of at most kTabPiece "&nbsp;", keeping
    // the room for the rest of the block free after each.
    char* PutTab(char* at)
    {
        std::uint64_t width = layout_.TabBytes() / kNbsp.size();
        if (tab_.empty())
            for (std::uint64_t n = width < kTabPiece ? width : kTabPiece; n > 0; --n)
                tab_.append(kNbsp);
        while (width > 0) {
            const std::uint64_t n = width < kTabPiece ? width : kTabPiece;
            const std::size_t bytes = static_cast<std::size_t>(n) * kNbsp.size();
            if (static_cast<std::size_t>(buffer_ + kBuffer - at) < bytes + kBlockOutput)
                at = Flush(at);
            std::memcpy(at, tab_.data(), bytes);
            at += bytes;
            width -= n;
        }
        return at;
    }

    Layout layout_;
    std::string& out_;
    LineState state_;
    std::string tab_;
    char buffer_[kBuffer];
};

}  // namespace

std::size_t FragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    return CountFragment(text, options, limit);
}

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options,
                                std::size_t limit)
{
    std::string out;
    out.reserve(CountFragment(text, options, limit));
    FragmentWriter(options, out).Write(text);
    return out;
}

}  // namespace vintrel
