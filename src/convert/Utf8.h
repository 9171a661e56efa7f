#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vintrel {

// The mark a UTF-8 text may start with, which is no part of its text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One sequence of a UTF-8 text, as DecodeUtf8 reads it.
struct TUtf8Sequence {
    enum class TKind { Character, CutShort, NotUtf8 };
    TKind kind;
    // The code point of a Character; U+FFFD otherwise.
    std::uint32_t code;
    // The bytes it takes: a Character's length, the bytes of a CutShort
    // sequence up to the text's end, 1 for NotUtf8.
    std::size_t length;
};

// The sequence that starts at bytes[at] (at < bytes.size()). Overlong forms,
// surrogates and code points above U+10FFFF are NotUtf8; a sequence that
// would be a character but for the end of bytes is CutShort.
TUtf8Sequence DecodeUtf8(std::string_view bytes, std::size_t at);

// The UTF-8 bytes of one code point (at most U+10FFFF, no surrogate) after out.
void AppendUtf8(std::string& out, std::uint32_t code);

// Whether bytes are UTF-8 as far as they go: npos when they hold a sequence that
// is none, else how many bytes at their end begin a sequence they cut short. A
// reader that gets its input in pieces carries that tail over to the next piece.
std::size_t Utf8CutTail(std::string_view bytes);

}  // namespace vintrel
