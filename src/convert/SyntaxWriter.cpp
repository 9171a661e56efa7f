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

// A line number labels its line: the statement starts after it. Every one VBA
// takes (a Long) is shorter than the longest keyword, so it is a held word.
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
    Writer(State& state, SyntaxState& syntax, OptionPieces& layout, Output& output)
        : callerState_(state),
          callerSyntax_(syntax),
          state_(state),
          syntax_(syntax),
          layout_(layout),
          output_(output),
          columnOneClose_(NestedClose(layout.columnOneClose)),
          keywordsInColumnOneColour_(
              std::string_view(layout.columnOneOpen.bytes, layout.columnOneOpen.size).ends_with(kBlueOpen)),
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
        std::size_t i = 0;
        if (syntax_.wordSize != 0 || syntax_.longWord) {
            if (syntax_.trailNext || IsWordClass(ClassOf(p_[0])))
                i = Word(0);
            else if (syntax_.longWord)
                EndLongWord();
            else
                EndHeldWord(true, p_[0]);
        }
        while (i < n_)
            i = Step(i);
        if (n_ >= 2) {
            syntax_.beforeLast = p_[n_ - 2];
            syntax_.last = p_[n_ - 1];
        } else {
            syntax_.beforeLast = syntax_.last;
            syntax_.last = p_[0];
        }
    }

    void Close()
    {
        if (syntax_.wordSize != 0)
            EndHeldWord(false, '\0');
        syntax_.longWord = false;
        at_ = output_.Room(at_);
        CloseLine();
    }

private:
    // The byte k places before p_[i], also from an earlier chunk.
    char Before(std::size_t i, std::size_t k) const
    {
        if (i >= k)
            return p_[i - k];
        return k - i == 1 ? syntax_.last : syntax_.beforeLast;
    }

    void OpenComment()
    {
        state_.comment = true;
        if (layout_.CommentColor())
            at_ = Put(at_, kGreenOpenPiece);
    }

    // Innermost first: the comment, then the column-1 tags, nested.
    void CloseLine()
    {
        if (state_.comment && layout_.CommentColor())
            at_ = Put(at_, kFontClosePiece);
        if (state_.columnOne)
            at_ = Put(at_, columnOneClose_);
        state_.comment = false;
        state_.columnOne = false;
    }

    void Tab()
    {
        layout_.TabBytes();
        at_ = layout_.ShortTab() ? Put(at_, layout_.tab) : PutTab(at_, layout_, output_);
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
                at_ = Put(at_, layout_.columnOneOpen);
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
            const bool continues = state_.comment && Before(i, 1) == '_' && Before(i, 2) == ' ';
            CloseLine();
            at_ = Put(at_, kLineEndPiece);
            syntax_.inString = false;
            syntax_.inBracket = false;
            syntax_.continuation = continues;
            NewStatement();
            return i + 1;
        }
        case kLf:
            state_.lineStart = true;
            syntax_.inString = false;
            syntax_.inBracket = false;
            NewStatement();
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
            return Word(i);
        case kBlank:
            // Indentation, mostly: the whole run at once.
            do
                at_ = Put(at_, kExpansion[' ']);
            while (++i < n_ && p_[i] == ' ' && i % 64 != 0);
            return i;
        case kTab:
            Content(c, cls);
            return i + 1;
        case kQuote:
            syntax_.inString = true;
            break;
        case kApostrophe:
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
            // Punctuation, mostly, and often more than one in a row.
            syntax_.statementStart = false;
            do
                *at_++ = p_[i];
            while (++i < n_ && ClassOf(p_[i]) == kCopy && i % 64 != 0);
            return i;
        default:
            break;
        }
        if (cls == kColon)
            NewStatement();
        else
            syntax_.statementStart = false;
        Content(c, cls);
        return i + 1;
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
        syntax_.wordIsName = before == '.' || before == '!' || syntax_.inBracket;
        syntax_.wordAtStatementStart = syntax_.statementStart;
    }

    // A '#' where a statement starts is held as the start of a word, so that
    // #If, #Else and #Const are coloured whole.
    std::size_t Directive(std::size_t i)
    {
        StartWord('#');
        syntax_.directive = true;
        syntax_.word[0] = '#';
        syntax_.wordSize = 1;
        if (++i == n_)
            return i;
        if (IsWordClass(ClassOf(p_[i])))
            return Word(i);
        EndHeldWord(true, p_[i]);
        return i;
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
        Write({p_ + i, end - i}, state_, layout_, output_);
        at_ = output_.Room(output_.written);
        state_.comment = comment;
        return end;
    }

    // The word from p_[i] (or the one held back, continued at i == 0) up to its
    // end or the chunk's; returns where the scan goes on. Words are most of
    // what the mode reads: this and EndWord are kept in the byte loop, which
    // the compiler would otherwise call out of (a tenth of the mode's time).
    [[gnu::always_inline]] std::size_t Word(std::size_t i)
    {
        std::size_t j = i;
        bool trail = syntax_.trailNext;
        if (!trail)
            j = AsciiWordEnd(j);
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
        syntax_.trailNext = trail;
        const std::size_t size = j - i;
        if (j == n_) {
            Hold(i, size);  // the next chunk may go on with it
            return j;
        }
        if (syntax_.longWord) {
            at_ = PutBytes(at_, p_ + i, size, output_);
            EndLongWord();
        } else if (syntax_.wordSize == 0) {
            EndWord(p_ + i, size, i + 16 <= n_, true, p_[j]);
        } else if (syntax_.wordSize + size > kLongestVbaKeyword) {
            at_ = PutBytes(at_, syntax_.word, syntax_.wordSize, output_);
            at_ = PutBytes(at_, p_ + i, size, output_);
            syntax_.wordSize = 0;
            EndLongWord();
        } else {
            std::memcpy(syntax_.word + syntax_.wordSize, p_ + i, size);
            syntax_.wordSize = static_cast<std::uint8_t>(syntax_.wordSize + size);
            EndHeldWord(true, p_[j]);
        }
        return j;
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

    void Hold(std::size_t i, std::size_t size)
    {
        if (syntax_.longWord) {
            at_ = PutBytes(at_, p_ + i, size, output_);
        } else if (syntax_.wordSize + size <= kLongestVbaKeyword) {
            std::memcpy(syntax_.word + syntax_.wordSize, p_ + i, size);
            syntax_.wordSize = static_cast<std::uint8_t>(syntax_.wordSize + size);
        } else {
            at_ = PutBytes(at_, syntax_.word, syntax_.wordSize, output_);
            at_ = PutBytes(at_, p_ + i, size, output_);
            syntax_.wordSize = 0;
            syntax_.longWord = true;
        }
    }

    void EndLongWord()
    {
        syntax_.longWord = false;
        syntax_.trailNext = false;
        syntax_.directive = false;
        FollowLead({}, syntax_.wordAtStatementStart);
        syntax_.statementStart = false;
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

    void EndHeldWord(bool hasNext, char next)
    {
        const std::size_t size = syntax_.wordSize;
        syntax_.wordSize = 0;
        EndWord(syntax_.word, size, true, hasNext, next);
    }

    // readable: 16 bytes may be read from word.
    [[gnu::always_inline]] void EndWord(const char* word, std::size_t size, bool readable, bool hasNext, char next)
    {
        syntax_.trailNext = false;
        const bool atStart = syntax_.wordAtStatementStart;
        syntax_.statementStart = false;
        if (syntax_.directive) {
            // Held, so size is short and the word in the held buffer.
            syntax_.directive = false;
            FollowLead({}, atStart);
            const bool keyword = (LookUpVbaWord({word + 1, size - 1}).use & kReservedWord) != 0;
            PutKeywordOrName(word, size, readable, keyword);
            return;
        }
        if (syntax_.wordIsName || size > kLongestVbaKeyword) {
            FollowLead({}, atStart);
            PutWord(word, size, readable);
            return;
        }
        if (atStart && IsRem({word, size}) && (!hasNext || EndsRem(next))) {
            OpenComment();
            PutWord(word, size, readable);
            return;
        }
        if (atStart && IsLineNumber(word, size)) {
            syntax_.statementStart = true;
            PutWord(word, size, readable);
            return;
        }
        const VbaWord meaning = readable ? VbaWordAt(word, size) : LookUpVbaWord({word, size});
        const bool keyword = (meaning.use & kReservedWord) != 0 ||
                             ((meaning.use & kStatementWord) != 0 && atStart && !syntax_.inBlock) ||
                             (meaning.use & syntax_.clauses) != 0;
        FollowLead(meaning, atStart);
        PutKeywordOrName(word, size, readable, keyword);
    }

    void PutKeywordOrName(const char* word, std::size_t size, bool readable, bool keyword)
    {
        if (!keyword || (state_.columnOne && keywordsInColumnOneColour_)) {
            PutWord(word, size, readable);
            return;
        }
        at_ = Put(at_, kBlueOpenPiece);
        PutWord(word, size, readable);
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
    OptionPieces& layout_;
    Output& output_;
    const Piece columnOneClose_;
    // A keyword in a line set in the column-1 colour, which is the keyword
    // colour, needs no colour of its own.
    const bool keywordsInColumnOneColour_;
    char* at_;
    const char* p_ = nullptr;
    std::size_t n_ = 0;
};

}  // namespace

void SyntaxWrite(std::string_view chunk, State& state, SyntaxState& syntax, OptionPieces& layout, Output& output)
{
    if (chunk.empty())
        return;
    Writer(state, syntax, layout, output).Chunk(chunk);
}

void SyntaxClose(State& state, SyntaxState& syntax, OptionPieces& layout, Output& output)
{
    Writer(state, syntax, layout, output).Close();
    state.lineStart = false;
}

}  // namespace vintrel::converter
