#pragma once
// The output area's rules that need no toolkit: what it can hold, how a line
// is appended to its text, and the form its text is handed to a text widget in.

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

// What the area can hold, counted by OutputCost.
inline constexpr std::size_t kOutputCapacity = std::size_t{64} << 20;

// What one line costs the area beyond its bytes: a text widget keeps a block
// with its own layout for every line (some 450 bytes of memory and a fixed
// share of the time to show the text, where a byte of text takes two or
// three), so ten million empty lines must be refused although their bytes
// would fit.
inline constexpr std::size_t kLineCost = 64;

// The bytes of utf8 (UTF-8), and kLineCost for every line break in it (CR LF,
// LF, a lone CR and U+2029 each break a line in a text widget).
std::size_t OutputCost(std::string_view utf8);

// Throws EOutOfCapacity when the area cannot hold utf8.
void CheckOutputCapacity(std::string_view utf8);

// The area's text once line is appended to it: on a text that does not end
// in a line break, one CR LF first, then the line and its CR LF. Throws
// EOutOfCapacity, before building anything, when that would not fit.
std::string AppendedLine(std::string text, std::string_view line);

// The text as a text widget is given it: every CR LF one LF, since the widget
// would keep the CR as a character of its line.
std::string ShownText(std::string_view utf8);

}  // namespace vintrel
