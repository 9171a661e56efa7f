#include "convert/SyntaxWriter.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/BlockScan.h"

namespace vintrel::converter {

namespace {

enum Class : std::uint8_t {
    kCopy,
    kWordByte,
    kLeadByte,  // a word byte that may lead a Shift-JIS character
    kBlank,
    kEntity,  // < > &
    kQuote,
    kApostrophe,
    kCr,
    kLf,
    kTab,
    kColon,
    kOpenBracket,
    kCloseBracket,
    kHash,
};

constexpr std::array<Class, 256> kClasses = [] {
    std::array<Class, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        if (IsVbaNameByte(static_cast<unsigned char>(b)))
            classes[static_cast<std::size_t>(b)] = kWordByte;
        if (IsShiftJisLeadByte(static_cast<unsigned char>(b)))
            classes[static_cast<std::size_t>(b)] = kLeadByte;
    }
    classes[' '] = kBlank;
    classes['<'] = kEntity;
    classes['>'] = kEntity;
    classes['&'] = kEntity;
    classes['"'] = kQuote;
    classes['\''] = kApostrophe;
    classes['\r'] = kCr;
    classes['\n'] = kLf;
    classes['\t'] = kTab;
    classes[':'] = kColon;
    classes['['] = kOpenBracket;
    classes[']'] = kCloseBracket;
    classes['#'] = kHash;
    return classes;
}();

Class ClassOf(char c)
{
    return kClasses[static_cast<unsigned char>(c)];
}

bool IsWordClass(Class c)
{
    return c == kWordByte || c == kLeadByte;
}

// The second byte of a Shift-JIS character; below 0x40 it is none, and the
// byte keeps its own meaning.
bool IsTrailByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool IsRem(std::string_view word)
{
    return word.size() == 3 && (word[0] | 0x20) == 'r' && (word[1] | 0x20) == 'e' && (word[2] | 0x20) == 'm';
}

bool EndsRem(char next)
{
    return next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

// A type character makes a name's declared type part of the name: Mid$, x%.
constexpr std::array<bool, 256> kTypeCharacters = [] {
    std::array<bool, 256> table{};
    for (const char c : "%&^!#@$"sv)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool IsTypeCharacter(char c)
{
    return kTypeCharacters[static_cast<unsigned char>(c)];
}

// These three are also operators: a member's bang (rs!Name, Me![Name]), a
// concatenation, a power. Before a name or a bracket they are those.
bool MayBeOperator(char c)
{
    return c == '!' || c == '&' || c == '^';
}

bool TakesSuffix(char next)
{
    return !IsVbaNameByte(static_cast<unsigned char>(next)) && next != '[';
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// A line number labels its line: the statement starts after it. Every one VBA
// takes (a Long) is shorter than the longest keyword, so it is looked at as
// one.
bool IsLineNumber(const char* word, std::size_t size)
{
    for (std::size_t k = 0; k < size; ++k)
        if (word[k] < '0' || word[k] > '9')
            return false;
    return true;
}

// The plain mode closes the column-1 tags in the order it opened them; here
// they nest, as the comment inside them already does.
Piece NestedClose(const Piece& columnOneClose)
{
    const std::string_view close(columnOneClose.bytes, columnOneClose.size);
    if (close != "</b></font>"sv)
        return columnOneClose;
    Piece nested(kFontClose);
    nested += kBoldClose;
    return nested;
}

// Bytes of any length, the buffer handed on as often as they need.
char* PutBytes(char* at, const char* from, std::size_t size, Output& output)
{
    while (size > 0) {
        at = output.Room(at);
        std::size_t room = static_cast<std::size_t>(output.end - at) - Output::kBlockOutput;
        if (room == 0) {
            at = output.Flush(at);
            room = static_cast<std::size_t>(output.end - at) - Output::kBlockOutput;
        }
        const std::size_t n = size < room ? size : room;
        std::memcpy(at, from, n);
        at += n;
        from += n;
        size -= n;
    }
    return output.Room(at);
}

// The state lives in the writer's own copies while a chunk is written, so that
// the output's stores (through char*, which may alias anything) do not make
// the compiler read it back from memory after every byte.
class Writer {
public:
    Writer(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output)
        : callerState_(state),
          callerSyntax_(syntax),
          state_(state),
          syntax_(syntax),
          pieces_(pieces),
          output_(output),
          columnOneClose_(NestedClose(pieces.columnOneClose)),
          keywordsInColumnOneColour_(
              std::string_view(pieces.columnOneOpen.bytes, pieces.columnOneOpen.size).ends_with(kBlueOpen)),
          at_(output.Room(output.written))
    {
    }
    ~Writer()
    {
        output_.written = at_;
        callerState_ = state_;
        callerSyntax_ = syntax_;
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Chunk(std::string_view chunk)
    {
        p_ = chunk.data();
        n_ = chunk.size();
        for (std::size_t i = 0; i < n_;)
            i = Step(i);
    }

    void Close()
    {
        at_ = output_.Room(at_);
        CloseLine();
    }

private:
    // The byte k places before p_[i]. A chunk begins a line, or goes on with
    // a line past the pipeline's cap after a byte that ends no word (no '.',
    // '!', '_', blank or CR): as far as a word's start, a continuation and a
    // CR LF go, a line end stands before it.
    char Before(std::size_t i, std::size_t k) const { return i >= k ? p_[i - k] : '\n'; }

    void OpenComment()
    {
        state_.comment = true;
        if (pieces_.CommentColor())
            at_ = Put(at_, kGreenOpenPiece);
    }

    // Innermost first: the comment, then the column-1 tags, nested.
    void CloseLine()
    {
        if (state_.comment && pieces_.CommentColor())
            at_ = Put(at_, kFontClosePiece);
        if (state_.columnOne)
            at_ = Put(at_, columnOneClose_);
        state_.comment = false;
        state_.columnOne = false;
    }

    void Tab()
    {
        pieces_.TabBytes();
        at_ = pieces_.ShortTab() ? Put(at_, pieces_.tab) : PutTab(at_, pieces_, output_);
    }

    // A byte inside a string or a comment, or one that is only itself.
    void Content(char c, Class cls)
    {
        if (cls == kTab)
            Tab();
        else if (cls == kApostrophe)
            *at_++ = '\'';
        else
            at_ = Put(at_, kExpansion[static_cast<unsigned char>(c)]);
    }

    // What the first byte of a line, or of the line after a continued comment,
    // opens before its own output.
    void LineStart(char c, Class cls)
    {
        if (state_.lineStart) {
            state_.lineStart = false;
            if (IsLineStartByte(c) && !state_.columnOne) {
                at_ = Put(at_, pieces_.columnOneOpen);
                state_.columnOne = true;
            }
        }
        if (syntax_.continuation && cls != kLf) {
            syntax_.continuation = false;
            OpenComment();
        }
    }

    std::size_t Step(std::size_t i)
    {
        at_ = output_.Room(at_);
        const char c = p_[i];
        const Class cls = ClassOf(c);
        if (__builtin_expect(state_.lineStart || syntax_.continuation, 0))
            LineStart(c, cls);
        switch (cls) {
        case kCr: {
            const bool continues = EndsInContinuation(i);
            syntax_.continuedStatement = continues && !state_.comment && !syntax_.inString && !syntax_.inBracket;
            syntax_.continuation = continues && state_.comment;
            CloseLine();
            at_ = Put(at_, kLineEndPiece);
            EndLine();
            return i + 1;
        }
        case kLf:
            // The LF of a CR LF leaves what the CR decided.
            if (Before(i, 1) != '\r')
                syntax_.continuedStatement = EndsInContinuation(i) && !state_.comment && !syntax_.inString &&
                                             !syntax_.inBracket;
            state_.lineStart = true;
            EndLine();
            return i + 1;
        default:
            break;
        }
        if (state_.comment || syntax_.inString) {
            if (cls == kQuote && !state_.comment) {
                syntax_.inString = false;  // a doubled quote opens the string again at once
                Content(c, cls);
                return i + 1;
            }
            return Inside(i);
        }
        switch (cls) {
        case kWordByte:
        case kLeadByte:
            StartWord(Before(i, 1));
            return Word(i, i);
        case kBlank:
            // Indentation, mostly: the whole run at once. A run stops at
            // every 64th byte of the chunk, so that it writes no more than
            // the room Room() made for 64 bytes.
            do
                at_ = Put(at_, kExpansion[' ']);
            while (++i < n_ && p_[i] == ' ' && i % 64 != 0);
            return i;
        case kTab:
            Content(c, cls);
            return i + 1;
        // In a bracketed name, which runs to its ']', a quote, an apostrophe
        // and a colon are the name's own.
        case kQuote:
            syntax_.inString = !syntax_.inBracket;
            break;
        case kApostrophe:
            if (!syntax_.inBracket)
                OpenComment();
            break;
        case kOpenBracket:
            syntax_.inBracket = true;
            break;
        case kCloseBracket:
            syntax_.inBracket = false;
            break;
        case kHash:
            if (syntax_.statementStart)
                return Directive(i);
            break;
        case kCopy:
            // Punctuation, mostly, and often more than one in a row; a run
            // stops at every 64th byte, as the blanks' does.
            syntax_.statementStart = false;
            do
                *at_++ = p_[i];
            while (++i < n_ && ClassOf(p_[i]) == kCopy && i % 64 != 0);
            return i;
        default:
            break;
        }
        if (cls == kColon && !syntax_.inBracket)
            NewStatement();
        else
            syntax_.statementStart = false;
        Content(c, cls);
        return i + 1;
    }

    // " _" at a line's end continues the line on the next one.
    bool EndsInContinuation(std::size_t i) const { return Before(i, 1) == '_' && Before(i, 2) == ' '; }

    // Strings and brackets end with their line; the statement only where no
    // continuation carries it on.
    void EndLine()
    {
        syntax_.inString = false;
        syntax_.inBracket = false;
        if (!syntax_.continuedStatement)
            NewStatement();
    }

    void NewStatement()
    {
        syntax_.statementStart = true;
        syntax_.clauses = 0;
        syntax_.afterModifier = false;
        syntax_.afterEnd = false;
    }

    void StartWord(char before)
    {
        wordIsName_ = before == '.' || before == '!' || syntax_.inBracket;
        wordAtStatementStart_ = syntax_.statementStart;
    }

    // A '#' where a statement starts begins a word, so that #If, #Else and
    // #Const are coloured whole.
    std::size_t Directive(std::size_t i)
    {
        StartWord('#');
        directive_ = true;
        return Word(i, i + 1);
    }

    // The rest of a comment's or a string's run from p_[i], up to the next byte
    // that may end it. Inside, only the plain mode's pieces are written, so a
    // run of some length goes to the plain mode's block scan, with the
    // comment mark set so that an apostrophe in it opens nothing.
    std::size_t Inside(std::size_t i)
    {
        // A comment goes on to its line's end, a string to its quote as well.
        const char quote = state_.comment ? '\r' : '"';
        std::size_t end = RunEnd(i, quote);
        while (end < n_ && p_[end] != '\r' && p_[end] != '\n' && p_[end] != quote)
            ++end;
        if (end - i < 16) {
            for (; i < end; ++i) {
                at_ = output_.Room(at_);
                Content(p_[i], ClassOf(p_[i]));
            }
            return end;
        }
        const bool comment = state_.comment;
        state_.comment = true;
        output_.written = at_;
        Write({p_ + i, end - i}, state_, pieces_, output_);
        at_ = output_.Room(output_.written);
        state_.comment = comment;
        return end;
    }

    // The word from p_[start], its bytes from p_[from] on, up to its end;
    // returns where the scan goes on. Words are most of what the mode reads:
    // this and EndWord are kept in the byte loop, which the compiler would
    // otherwise call out of (a tenth of the mode's time).
    [[gnu::always_inline]] std::size_t Word(std::size_t start, std::size_t from)
    {
        std::size_t j = AsciiWordEnd(from);
        bool trail = false;  // the byte before leads a double-byte character
        while (j < n_) {
            if (trail && IsTrailByte(p_[j])) {
                trail = false;
                ++j;
                continue;
            }
            const Class cls = ClassOf(p_[j]);
            if (!IsWordClass(cls))
                break;
            trail = cls == kLeadByte && syntax_.shiftJis;
            ++j;
        }
        return EndWord(start, j);
    }

    // Where the first CR, LF or stop byte from i stands, 16 bytes at a time as
    // far as that goes; the byte-wise scan finishes what is left.
    std::size_t RunEnd(std::size_t i, char stop) const
    {
#if defined(__SSE2__)
        while (i + 16 <= n_) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + i));
            const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                                              _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stop)));
            const auto found = static_cast<unsigned>(_mm_movemask_epi8(ends));
            if (found != 0)
                return i + static_cast<std::size_t>(std::countr_zero(found));
            i += 16;
        }
#else
        (void)stop;
#endif
        return i;
    }

    // How far from j a run of ASCII word bytes goes, 16 bytes at a time; the
    // byte-wise scan goes on from there (also at a double-byte character).
    std::size_t AsciiWordEnd(std::size_t j) const
    {
#if defined(__SSE2__)
        while (j + 16 <= n_) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + j));
            // Letters of both cases as lower case, then each range by a signed
            // compare after moving its start to -128.
            const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
            const __m128i letter = _mm_cmplt_epi8(
                _mm_add_epi8(lower, _mm_set1_epi8(static_cast<char>(-128 - 'a'))),
                _mm_set1_epi8(static_cast<char>(-128 + 26)));
            const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - '0'))),
                                                 _mm_set1_epi8(static_cast<char>(-128 + 10)));
            const __m128i underscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
            const auto word = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), underscore)));
            if (word != 0xFFFF)
                return j + static_cast<std::size_t>(std::countr_one(word));
            j += 16;
        }
#endif
        return j;
    }

    // What a word that leads the statement, or follows its modifiers, makes
    // of the words after it.
    void FollowLead(const VbaWord& meaning, bool atStart)
    {
        if (atStart || syntax_.afterModifier) {
            syntax_.clauses = meaning.opens;
            syntax_.afterModifier = meaning.lead == VbaLead::Modifier;
            syntax_.afterEnd = atStart && meaning.lead == VbaLead::End;
            if (meaning.lead == VbaLead::Block)
                syntax_.inBlock = true;
            return;
        }
        if (syntax_.afterEnd && meaning.lead == VbaLead::Block)
            syntax_.inBlock = false;
        syntax_.afterEnd = false;
    }

    // The word from p_[start] ends before p_[j]; a type character there is
    // part of it, unless it may be an operator and what follows makes it one.
    // Where the chunk ends, the text does. Returns where the scan goes on.
    [[gnu::always_inline]] std::size_t EndWord(std::size_t start, std::size_t j)
    {
        const std::size_t size = j - start;
        // A name or a word too long for a keyword is black with or without
        // one, and the type character writes the same bytes on its own.
        const bool mayBeKeyword = !wordIsName_ && size <= kLongestVbaKeyword;
        char suffix = '\0';
        if (mayBeKeyword && j < n_ && IsTypeCharacter(p_[j]) &&
            (!MayBeOperator(p_[j]) || j + 1 == n_ || TakesSuffix(p_[j + 1])))
            suffix = p_[j++];
        return Decide(p_ + start, size, start + 16 <= n_, suffix, j);
    }

    // Colours and writes the word, with its type character if it has one,
    // followed by p_[j]. readable: 16 bytes may be read from word.
    [[gnu::always_inline]] std::size_t Decide(const char* word, std::size_t size, bool readable, char suffix,
                                              std::size_t j)
    {
        const bool atStart = wordAtStatementStart_;
        syntax_.statementStart = false;
        if (directive_) {
            directive_ = false;
            FollowLead({}, atStart);
            const bool keyword = size <= kLongestVbaKeyword &&
                                 (LookUpVbaWord({word + 1, size - 1}).use & kReservedWord) != 0;
            PutToken(word, size, readable, suffix, keyword);
            return j;
        }
        if (wordIsName_ || size > kLongestVbaKeyword) {
            FollowLead({}, atStart);
            PutToken(word, size, readable, suffix, false);
            return j;
        }
        if (atStart && suffix == '\0' && IsRem({word, size}) && (j == n_ || EndsRem(p_[j]))) {
            OpenComment();
            PutWord(word, size, readable);
            return j;
        }
        if (atStart && suffix == '\0' && IsLineNumber(word, size)) {
            syntax_.statementStart = true;
            PutWord(word, size, readable);
            return j;
        }
        const VbaWord meaning = readable ? VbaWordAt(word, size) : LookUpVbaWord({word, size});
        const bool byClause = (meaning.use & syntax_.clauses) != 0;
        const bool leads = (meaning.use & kStatementWord) != 0 && atStart && !syntax_.inBlock;
        const bool keyword = (meaning.use & kReservedWord) != 0 || leads || byClause;
        FollowLead(meaning, atStart);
        if (meaning.lead == VbaLead::Separator)
            NewStatement();
        if (leads && !byClause && (meaning.use & kReservedWord) == 0) [[unlikely]]
            return DecideStatementWord(word, size, readable, suffix, j);
        PutToken(word, size, readable, suffix, keyword);
        return j;
    }

    // A word that leads its statement only where no '=' after it makes it a
    // name being assigned.
    [[gnu::noinline]] std::size_t DecideStatementWord(const char* word, std::size_t size, bool readable,
                                                      char suffix, std::size_t j)
    {
        std::size_t k = j;
        while (k < n_ && IsBlankOrTab(p_[k]))
            ++k;
        PutToken(word, size, readable, suffix, k == n_ || p_[k] != '=');
        return j;
    }

    // Every word is written here: kept in the byte loop as Word is.
    [[gnu::always_inline]] void PutToken(const char* word, std::size_t size, bool readable, char suffix,
                                         bool keyword)
    {
        const bool colour = keyword && !(state_.columnOne && keywordsInColumnOneColour_);
        if (colour)
            at_ = Put(at_, kBlueOpenPiece);
        PutWord(word, size, readable);
        if (suffix != '\0')
            at_ = Put(at_, kExpansion[static_cast<unsigned char>(suffix)]);
        if (colour)
            at_ = Put(at_, kFontClosePiece);
    }

    void PutWord(const char* word, std::size_t size, bool readable)
    {
        if (readable && size <= 16) {
            std::memcpy(at_, word, 16);
            at_ += size;
        } else {
            at_ = PutBytes(at_, word, size, output_);
        }
    }

    // Where the copies go back when the chunk is written.
    State& callerState_;
    SyntaxState& callerSyntax_;
    State state_;
    SyntaxState syntax_;
    OptionPieces& pieces_;
    Output& output_;
    const Piece columnOneClose_;
    // A keyword in a line set in the column-1 colour, which is the keyword
    // colour, needs no colour of its own.
    const bool keywordsInColumnOneColour_;
    char* at_;
    const char* p_ = nullptr;
    std::size_t n_ = 0;
    // The word being read: a member (after '.' or '!') or in brackets; where
    // its statement starts; after the '#' of #If, #Else, #Const...
    bool wordIsName_ = false;
    bool wordAtStatementStart_ = false;
    bool directive_ = false;
};

}  // namespace

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output)
{
    if (chunk.empty())
        return;
    Writer(state, syntax, pieces, output).Chunk(chunk);
}

void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& pieces, Output& output)
{
    Writer(state, syntax, pieces, output).Close();
    state.lineStart = false;
}

}  // namespace vintrel::converter
