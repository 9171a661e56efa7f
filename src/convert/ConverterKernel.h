#pragma once
// What the converter's scan paths share: the state a chunk boundary carries,
// the pieces the options make, the writer's buffer, and the table of one path's
// entry points. Each path is compiled in its own file for its own instruction
// set (target attributes, so that the rest of the program keeps the baseline
// one) and chosen at run time from what the processor has.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/Pieces.h"

namespace vintrel::kernel {

// For the paths that expand blanks eight bytes at a time: by the blanks of a
// group of eight bytes (bit k for byte k), the pshufb pattern that writes the
// group from a register holding the eight bytes and then "&nbsp;".
struct BlankPattern {
    alignas(16) std::array<std::int8_t, 48> bytes;
};

inline constexpr std::array<BlankPattern, 256> kBlankPatterns = [] {
    std::array<BlankPattern, 256> patterns{};
    for (int blanks = 0; blanks < 256; ++blanks) {
        std::size_t at = 0;
        for (std::int8_t k = 0; k < 8; ++k) {
            if ((blanks >> k & 1) == 0) {
                patterns[static_cast<std::size_t>(blanks)].bytes[at++] = k;
                continue;
            }
            for (std::int8_t n = 8; n < 14; ++n)
                patterns[static_cast<std::size_t>(blanks)].bytes[at++] = n;
        }
        while (at < 48)
            patterns[static_cast<std::size_t>(blanks)].bytes[at++] = -1;
    }
    return patterns;
}();

// A block expanded by the bytes whose output is their own alone, in groups of
// four bytes, with the bytes written by their kind left out.
struct BlockPlan {
    alignas(32) char expanded[512] = {};
    std::uint32_t cases[16];   // each group's classes
    std::uint32_t starts[17];  // where each group begins in expanded, and the end
    std::uint64_t byKind;      // the bytes written by their kind
    const char* block;
};

// The writer's side: a buffer small enough to stay in the first-level cache,
// handed to the sink whenever the next block might not fit.
struct Output {
    // Every byte of a block writes at most 32 bytes (a CR closing both marks,
    // or a short tab, is the longest), plus the overrun of the fixed-size
    // copies (128 bytes at most).
    static constexpr std::size_t kBlockOutput = 64 * 32 + 64;
    static constexpr std::size_t kBuffer = 16384;

    explicit Output(TFragmentSink& s) : sink(&s) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    char* Flush(char* at)
    {
        if (at != begin)
            sink->Write({begin, static_cast<std::size_t>(at - begin)});
        return begin;
    }

    char* Room(char* at) { return static_cast<std::size_t>(end - at) < kBlockOutput ? Flush(at) : at; }

    TFragmentSink* sink;
    // For the paths that expand a block before they write it out: the one
    // expanded last and the one before, which is written out while the next is
    // expanded, so that its stores have reached the cache when it is read back.
    BlockPlan plans[2];
    char* begin = buffer;
    char* end = buffer + kBuffer;
    char* written = begin;  // where the next call goes on
    char buffer[kBuffer];
};

constexpr std::size_t kBlock = 64;
// Readable bytes after every block: runs are copied 16 bytes at a time, and a
// line feed looks at the byte after it.
constexpr std::size_t kReadSlack = 32;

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

// What the count needs of a block. The masks have one bit per byte; those the
// options make irrelevant stay 0.
struct BlockCensus {
    std::uint64_t length = 0;  // output bytes, line state and tabs aside
    std::uint64_t tabs = 0;    // how many
    std::uint64_t cr = 0;
    std::uint64_t apostrophe = 0;  // when comments are coloured
    std::uint64_t lineStart = 0;   // LFs before a byte above 0x20, when column 1 is formatted
};

// For the writer.
struct BlockSpecials {
    std::uint64_t specials;  // bytes that are more than copied, and maybe some that are not
    std::uint64_t blanks;
};

// One scan path. Both entry points take one chunk of the text, carry the
// state in and out, and throw what the text makes them throw.
struct Kernel {
    ScanPath path;
    // Adds the chunk's fragment bytes to size; EOutOfCapacity once size passes limit.
    void (*count)(std::string_view chunk, State& state, Layout& layout, std::uint64_t& size, std::uint64_t limit);
    void (*write)(std::string_view chunk, State& state, Layout& layout, Output& output);
};

extern const Kernel kTableKernel;
// Null where the compiler cannot build the path for this processor family.
extern const Kernel* const kSse2Kernel;
extern const Kernel* const kSsse3Kernel;
extern const Kernel* const kAvx2Kernel;

// The tab pieces shared by every path: a tab of any width is written in
// pieces of at most kTabPiece "&nbsp;", keeping room for the block after each.
char* PutTab(char* at, Layout& layout, Output& output);

// The fragment's end: the last line may lack its CR; close it the way a CR
// would so that the fragment stays balanced when pasted into a page.
void Close(State& state, const Layout& layout, Output& output);

[[noreturn]] void ThrowOutOfCapacity();

}  // namespace vintrel::kernel
