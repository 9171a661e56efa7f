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

namespace vintrel::converter {

struct SyntaxState {
    SyntaxState() = default;
    explicit SyntaxState(const TConvertOptions& options) : shiftJis(options.Encoding == TSourceEncoding::ShiftJis)
    {
    }

    // A Shift-JIS lead byte takes the next byte as its trail, which may be an
    // ASCII byte such as ']'; in UTF-8 (and EUC-JP) no byte of a character is.
    bool shiftJis = false;
    bool inString = false;
    bool inBracket = false;      // words in [...] are names, never keywords
    bool statementStart = true;  // only blanks and tabs since a line start or a ':'
    bool continuation = false;   // a comment's line ended in " _": the next line opens one at its first byte
    // What the words so far make of the statement's next ones: the clauses
    // that are keywords in it, whether only modifiers (Public...) or End came
    // before, and whether its lines are the fields of a Type or an Enum.
    std::uint8_t clauses = 0;
    bool afterModifier = false;
    bool afterEnd = false;
    bool inBlock = false;
    // A word cut by a chunk boundary. One no longer than a keyword is held back
    // until its end decides its colour; a longer one is written as it comes.
    bool longWord = false;
    bool trailNext = false;   // the word's last byte leads a double-byte character
    bool wordIsName = false;  // a member (after '.' or '!') or in brackets
    bool wordAtStatementStart = false;
    bool directive = false;  // the held word starts with the '#' of #If, #Else, #Const...
    std::uint8_t wordSize = 0;
    char word[16] = {};  // 16 bytes may be read from it; a '#' and a keyword fit
    // The text's last two bytes so far.
    char last = '\0';
    char beforeLast = '\0';
};

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

// The end of the text: a held-back word is decided, and what is open closed,
// innermost first.
void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

}  // namespace vintrel::converter
