#pragma once
// The reserved words and keywords of the VBA language, the ones the code window
// sets in its keyword colour.

#include <cstddef>
#include <string_view>

namespace vintrel {

// The longest keyword, in bytes: a longer word is none.
inline constexpr std::size_t kLongestVbaKeyword = 11;

// Whether word, in any letter case, is one of them.
bool IsVbaKeyword(std::string_view word);

// The same for a word of size bytes at word, when 16 bytes from word on may be
// read (what follows the word is not looked at): the converter's form.
bool IsVbaKeywordAt(const char* word, std::size_t size);

}  // namespace vintrel
