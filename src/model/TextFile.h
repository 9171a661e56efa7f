#pragma once
// Reading a text file for the output area, as every window's file command
// does: bounded by the area's capacity, decoded into UTF-8 by the one
// encoding decision (convert/Encodings.h).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "convert/Encodings.h"

namespace vintrel {

// A file's text as the output area shows it: UTF-8, line breaks CR LF, cut
// before its first NUL. Throws EFOpenError unless file is a regular file that
// can be read (with the message that shownName cannot be opened, or that
// reading it failed), and EOutOfCapacity, reading no further, once its text
// cannot fit capacity bytes.
std::string ReadTextFile(const std::filesystem::path& file, std::string_view shownName, std::size_t capacity);

// The steps of ReadTextFile, each on bytes in memory.

// The encoding of a whole file's bytes: the mark, else DecideEncoding on the
// window at the first byte that is not ASCII.
TEncodingDecision DecideFileEncoding(std::string_view bytes);

// A file's bytes as the output area shows them, in the encoding
// DecideFileEncoding finds. UTF-16 is decoded before the cut at the NUL.
std::string DecodeTextFile(std::string_view bytes);

// How many bytes of a file, byte-order mark included, are worth reading for an
// area of capacity bytes of UTF-8: one more than the most whose text could fit,
// so that reading that many without meeting the text's end means it is too
// large. head holds the file's first bytes, at least three of them when the
// file has them.
std::size_t FileReadBound(std::string_view head, std::size_t capacity);

// Whether bytes, read up to that bound, end the text (a NUL) before the bound.
// When they do not, the text is too large and nothing more needs decoding.
bool TextEndsWithin(std::string_view bytes, TEncodingDecision form);

}  // namespace vintrel
