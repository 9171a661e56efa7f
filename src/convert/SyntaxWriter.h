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
    SyntaxState() = default;
    explicit SyntaxState(const TConvertOptions& options) : shiftJis(options.Encoding == TSourceEncoding::ShiftJis)
    {
    }

    // A Shift-JIS lead byte takes the next byte as its trail, which may be an
    // ASCII byte such as ']'; in UTF-8 (and EUC-JP) no byte of a character is.
    bool shiftJis = false;
    bool inString = false;
    bool inBracket = false;      // a bracketed name runs to its ']': a quote or an apostrophe in it is its own
    bool statementStart = true;  // only blanks and tabs since a statement began: a line start, ':', Then, Else
    bool continuation = false;   // a comment's line ended in " _": the next line opens one at its first byte
    bool continuedStatement = false;  // a code line ended in " _": the next line goes on with its statement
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
    // A held word that has ended but whose colour waits for the bytes after
    // it: the byte after a '!', '&' or '^' (a type character, or a member's
    // bang, a concatenation, a power when a name follows), or, after a word
    // that leads its statement only where it is no name being assigned, the
    // first byte past its blanks and tabs ('=' makes it a name).
    enum class Wait : std::uint8_t { None, Suffix, Equals };
    Wait wait = Wait::None;
    char suffix = '\0';            // the held word's type character, or '\0'
    std::uint64_t owedBlanks = 0;  // the "&nbsp;" that the blanks and tabs after a waiting word write
    // The text's last two bytes so far.
    char last = '\0';
    char beforeLast = '\0';
};

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

// The end of the text: a held-back word is decided, and what is open closed,
// innermost first.
void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

}  // namespace vintrel::kernel
