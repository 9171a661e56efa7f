#pragma once

#include <cstddef>
#include <string_view>

namespace vintrel {

// The mark a UTF-8 text may start with, which is no part of its text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether bytes are UTF-8 as far as they go: npos when they hold a sequence that
// is none, else how many bytes at their end begin a sequence they cut short. A
// reader that gets its input in pieces carries that tail over to the next piece.
std::size_t Utf8CutTail(std::string_view bytes);

inline bool IsValidUtf8(std::string_view bytes)
{
    return Utf8CutTail(bytes) == 0;
}

// Whether the first bytes of a longer text are UTF-8, where the last character
// may be cut by the end of what was read: how the filter, which reads bytes,
// tells UTF-8 from Shift-JIS at the start of its input.
inline bool StartsAsUtf8(std::string_view head)
{
    return Utf8CutTail(head) != std::string_view::npos;
}

}  // namespace vintrel
