#pragma once
// Which encoding a text file is in, told from its bytes alone: files come from
// editors of every age, and none of them says what it wrote.

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

enum class TTextEncoding { Utf8, Utf16LE, Utf16BE, ShiftJis, EucJp };

struct TTextForm {
    TTextEncoding encoding;
    // The bytes of byte-order mark that lead the text.
    std::size_t bomSize;
};

// UTF-16 is known by its byte-order mark. Other text is judged by its bytes
// before the first NUL: UTF-8 when it is valid UTF-8, else Shift-JIS when it is
// valid Shift-JIS, else EUC-JP when it is valid EUC-JP, else Shift-JIS.
TTextForm DetectTextEncoding(std::string_view bytes);

// Whether the first bytes of a longer text are valid UTF-8, where the last
// character may be cut by the end of what was read: how the filter, which
// reads bytes, tells UTF-8 from Shift-JIS at the start of its input.
bool StartsAsUtf8(std::string_view head);

// How many bytes of a file, byte-order mark included, are worth reading for an
// area of capacity bytes of UTF-8: one more than the most whose text could fit,
// so that reading that many without meeting the text's end means it is too large.
// head holds the file's first bytes, at least three of them when the file has them.
std::size_t FileReadBound(std::string_view head, std::size_t capacity);

// Whether bytes, read up to that bound, end the text (a NUL) before the bound.
// When they do not, the text is too large and nothing more needs decoding.
bool TextEndsWithin(std::string_view bytes, TTextForm form);

// UTF-16 code units to UTF-8; an unpaired surrogate or a lone last byte becomes
// U+FFFD, a NUL stays a NUL.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace vintrel
