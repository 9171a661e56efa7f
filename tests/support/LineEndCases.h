#pragma once
// One short module with each form of line end that a copy or a file may bring,
// and the one fragment they all give once their breaks are CR LF.

namespace vintrel::test {

struct LineEndCase {
    const char* name;
    const char* source;
};

inline constexpr LineEndCase kLineEndCases[] = {
    {"CR LF", "Sub A()\r\n  x = 1 ' c\r\nEnd Sub\r\n"},
    {"LF", "Sub A()\n  x = 1 ' c\nEnd Sub\n"},
    {"CR", "Sub A()\r  x = 1 ' c\rEnd Sub\r"},
    {"mixed", "Sub A()\n  x = 1 ' c\r\nEnd Sub\r"},
};

// Their fragment with column-1 lines bold: every line has its <br>, the
// comment ends with its line, and the last line starts in column 1 too.
inline constexpr const char* kLineEndFragment =
    "<b>Sub&nbsp;A()</b><br>\r\n&nbsp;&nbsp;x&nbsp;=&nbsp;1&nbsp;<font color=\"#006600\">'&nbsp;c</font><br>\r\n"
    "<b>End&nbsp;Sub</b><br>\r\n";

}  // namespace vintrel::test
