#pragma once
// The converter's syntax mode: the same pieces as the plain mode, with strings,
// Rem, continued comments, brackets and keywords known. A byte-wise machine
// that hands long runs inside comments and strings to the plain mode's block
// scan; what a chunk boundary may cut (a word, a string, a line continued into
// the next) is carried in SyntaxState.

#include <cstdint>
#include <string_view>

#include "convert/Pieces.h"
#include "convert/VbaKeywords.h"

namespace vintrel::kernel {

struct SyntaxState {
    bool inString = false;
    bool inBracket = false;      // words in [...] are names, never keywords
    bool statementStart = true;  // only blanks and tabs since a line start or a ':'
    bool continuation = false;   // a comment's line ended in " _": the next line opens one at its first byte
    // A word cut by a chunk boundary. One no longer than a keyword is held back
    // until its end decides its colour; a longer one is written as it comes.
    bool longWord = false;
    bool trailNext = false;   // the word's last byte leads a double-byte character
    bool wordIsName = false;  // a member (after '.') or in brackets
    bool wordAtStatementStart = false;
    std::uint8_t wordSize = 0;
    char word[16] = {};  // 16 bytes may be read from it
    // The text's last two bytes so far.
    char last = '\0';
    char beforeLast = '\0';
};

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

// The end of the text: a held-back word is decided, and what is open closed,
// innermost first.
void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

}  // namespace vintrel::kernel
