#pragma once
// A module exported from the code editor starts with lines the code window never
// shows: the class or form header and the module's attributes. Toolkit-free, so
// that the file command and the filter remove the same lines.

#include <string>
#include <string_view>

namespace vintrel {

// The text without its export header, or the text unchanged when it does not
// begin with one (after a byte-order mark, which stays). A header is a
// "VERSION n.nn CLASS" line and its BEGIN ... END block, or a "VERSION n.nn"
// line and a form's Begin ... End block (nested blocks included), then the run
// of "Attribute VB_..." lines; a file may also begin with that run directly at
// "Attribute VB_Name = ". Once a header is found, the member attribute lines
// ("Attribute Name.VB_...") further down go too. Line breaks of any form stay
// as they are.
std::string StripExportHeader(std::string_view text);

}  // namespace vintrel
