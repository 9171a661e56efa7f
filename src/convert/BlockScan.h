#pragma once
// The plain mode's pass over a chunk, both in blocks of 64 bytes that one
// classifier takes apart at once: ordinary bytes are copied in runs, and the
// line state is looked at only where a CR, LF, tab or apostrophe stands.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/Pieces.h"

namespace vintrel::converter {

constexpr std::size_t kBlock = 64;
// Readable bytes after every block: runs are copied 32 bytes at a time, and a
// line feed looks at the byte after it.
constexpr std::size_t kReadSlack = 32;

// One block's bytes by what they write, bit k for byte k.
struct BlockClasses {
    // Bytes up to the apostrophe (controls, blank, '!' to '\''), "<" and ">":
    // every byte that writes more or other than itself is among them, and the
    // test stays two comparisons.
    std::uint64_t special = 0;
    std::uint64_t blank = 0;
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
    std::uint64_t tab = 0;
    std::uint64_t apostrophe = 0;
    std::uint64_t lineStart = 0;  // LFs before a byte above 0x20

    bool operator==(const BlockClasses&) const = default;
};

// Both read kBlock + 1 bytes. The scans use the SSE2 one where the compiler
// targets SSE2 (every x86-64 processor has it), else the portable one.
BlockClasses ClassifyPortable(const char* block);
#if defined(__SSE2__)
BlockClasses ClassifySse2(const char* block);
#endif

// Writes the chunk's fragment into output, carrying the state in and out.
void Write(std::string_view chunk, State& state, OptionPieces& pieces, Output& output);

}  // namespace vintrel::converter
