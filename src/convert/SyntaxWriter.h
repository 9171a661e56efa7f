#pragma once
// The converter's syntax mode: the same pieces as the plain mode, with strings,
// Rem, continued comments, brackets and keywords known. A byte-wise machine
// that hands long runs inside comments and strings to the plain mode's block
// scan. It is fed whole lines (ConversionPipeline.h); SyntaxState carries what
// goes on from one line to the next (a continued line, a Type's fields), and
// what a line past the pipeline's cap, cut after a byte that ends no word,
// leaves open at the cut (a string, a bracket, a comment).

#include <cstdint>
#include <string_view>

#include "convert/Pieces.h"
#include "convert/VbaKeywords.h"

namespace vintrel::converter {

struct SyntaxState {
    SyntaxState() = default;
    explicit SyntaxState(const TConvertOptions& options) : shiftJis(options.Encoding == TTextEncoding::ShiftJis) {}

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
};

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

// The end of the text: what is open is closed, innermost first.
void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output);

}  // namespace vintrel::converter
