#pragma once
// What the one failure box of every front end shows: its caption and its text.
// The box itself, a stop box with one OK button modal to the whole program, is
// the front end's.

#include <exception>
#include <string>
#include <string_view>

namespace vintrel {

// The application title.
std::string_view FailureCaption();

// The message with "." appended unless it is empty or ends in a character no
// higher than "." itself. UTF-8.
std::string FailureText(std::string_view message);

// The message an error carries, in the program's words where the error is the
// language's own (memory running out).
std::string FailureMessage(const std::exception& error);

}  // namespace vintrel
