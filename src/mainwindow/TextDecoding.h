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

// The form that a byte-order mark among the first bytes names; without one,
// UTF-8 with no mark, which is as far as the head alone can tell.
TTextForm MarkedForm(std::string_view head);

// UTF-16, and UTF-8 with a mark, are known by the byte-order mark. Other text
// is judged by its bytes before the first NUL: UTF-8 when it is valid UTF-8;
// else Shift-JIS or EUC-JP, whichever the charset detector finds the likelier,
// when the text is valid in it; else EUC-JP when the text is valid in EUC-JP
// alone; else Shift-JIS.
TTextForm DetectTextEncoding(std::string_view bytes);

// How many bytes of a file, byte-order mark included, are worth reading for an
// area of capacity bytes of UTF-8: one more than the most whose text could fit,
// so that reading that many without meeting the text's end means it is too large.
// head holds the file's first bytes, at least three of them when the file has them.
std::size_t FileReadBound(std::string_view head, std::size_t capacity);

// Whether bytes, read up to that bound, end the text (a NUL) before the bound.
// When they do not, the text is too large and nothing more needs decoding.
bool TextEndsWithin(std::string_view bytes, TTextForm form);

// A file's bytes as the output area shows them, as UTF-8: line breaks CR LF and
// the text cut before its first NUL, in the encoding DetectTextEncoding finds.
// UTF-16 is decoded before the cut, and an unpaired surrogate or a lone last
// byte of it becomes U+FFFD.
std::string DecodeTextFile(std::string_view bytes);

}  // namespace vintrel
