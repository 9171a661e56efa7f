#pragma once
// What the window asks of model pieces that are not in the core yet, each
// behind one function so that it is rewired in one place once they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel::win32 {

// How many bytes of UTF-8 the output area holds.
// To be replaced by the model's rule for the output area's capacity.
std::size_t OutputCapacity();

// The area's text with line appended as the area appends a line: after a
// line break, and followed by one. Throws EOutOfCapacity, text unchanged, when
// the result would not fit OutputCapacity().
// To be replaced by the model's rules for the output area.
void AppendLine(std::string& text, std::string_view line);

// Writes bytes as the file at path, replacing it. Throws EFCreateError and
// EWriteError with the program's messages.
// To be replaced by the model's atomic save with its backup.
void SaveTextFile(const std::string& path, const std::string& bytes);

}  // namespace vintrel::win32
