#pragma once
// The bytes the converter writes, and what the options make of them: shared by
// the block scan and the syntax writer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace vintrel::converter {

using namespace std::string_view_literals;

inline constexpr auto kBoldOpen = "<b>"sv;
inline constexpr auto kBoldClose = "</b>"sv;
inline constexpr auto kBlueOpen = "<font color=\"#000099\">"sv;
inline constexpr auto kGreenOpen = "<font color=\"#006600\">"sv;
inline constexpr auto kFontClose = "</font>"sv;
inline constexpr auto kCommentLineEnd = "</font><br>\r\n"sv;
inline constexpr auto kLineEnd = "<br>\r\n"sv;
inline constexpr auto kNbsp = "&nbsp;"sv;

// A literal padded so that one fixed-size copy writes it; the output then moves
// on by its real size. Fixed sizes become plain register stores, no calls.
template <std::size_t Capacity>
struct Padded {
    constexpr Padded() = default;
    constexpr explicit Padded(std::string_view text) { *this += text; }
    constexpr Padded& operator+=(std::string_view text)
    {
        for (const char c : text)
            bytes[size++] = c;
        return *this;
    }

    char bytes[Capacity - 1] = {};
    std::uint8_t size = 0;
};

using Piece = Padded<32>;  // room for the longest literal, a column-1 opening

// What each byte writes when its output depends on the byte alone: itself, or
// an entity. The structural bytes (CR, LF, tab, apostrophe) have size 0: what
// they write depends on the options and the line state.
using Expansion = Padded<8>;

inline constexpr std::array<Expansion, 256> kExpansion = [] {
    std::array<Expansion, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        table[static_cast<std::size_t>(b)] += std::string_view(&byte, 1);
    }
    table[' '] = Expansion(kNbsp);
    table['"'] = Expansion("&quot;"sv);
    table['<'] = Expansion("&lt;"sv);
    table['>'] = Expansion("&gt;"sv);
    table['&'] = Expansion("&amp;"sv);
    for (const char c : "\r\n\t'"sv)
        table[static_cast<unsigned char>(c)] = Expansion();
    return table;
}();

inline constexpr bool IsLineStartByte(char first)
{
    return static_cast<unsigned char>(first) > 0x20;
}

// Everything about the text so far that the plain mode's next byte depends on,
// so that a split anywhere converts as one piece; what the syntax mode carries
// from one line to the next besides is in SyntaxState.
struct State {
    bool lineStart = true;   // the next byte stands in column 1: start of text, or after an LF
    bool columnOne = false;  // the column-1 opening is written and not yet closed
    bool comment = false;    // the comment opening is written and not yet closed
};

// The pieces the options make: the column-1 spans, the comment colour, the tab.
class OptionPieces {
public:
    explicit OptionPieces(const TConvertOptions& options);

    bool CommentColor() const { return commentColor_; }

    // The bytes one tab writes. TabSpace is parsed at the first tab only, so
    // that a text without tabs converts whatever TabSpace holds; throws
    // EConvertError when it is no number.
    std::uint64_t TabBytes()
    {
        if (tabBytes_ < 0)
            ParseTabSpace();
        return static_cast<std::uint64_t>(tabBytes_);
    }

    // A tab short enough to be written as one piece, as most are; call after
    // TabBytes.
    bool ShortTab() const { return tabBytes_ < static_cast<std::int64_t>(sizeof tab.bytes); }

    Piece columnOneOpen;
    Piece columnOneClose;
    Piece tab;  // when ShortTab

private:
    void ParseTabSpace();

    bool commentColor_;
    std::string tabSpace_;
    std::int64_t tabBytes_ = -1;
};

// The writer's side: a buffer small enough to stay in the first-level cache,
// handed to the sink whenever the next block might not fit.
struct Output {
    // Every byte of a block writes at most 32 bytes (a CR closing both marks,
    // or a short tab, is the longest), plus the overrun of the fixed-size
    // copies (32 bytes at most).
    static constexpr std::size_t kBlockOutput = 64 * 32 + 64;
    static constexpr std::size_t kBuffer = 16384;

    explicit Output(TFragmentSink& s) : sink(&s) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    char* Flush(char* at)
    {
        if (at != begin)
            sink->Write({begin, static_cast<std::size_t>(at - begin)});
        return begin;
    }

    char* Room(char* at) { return static_cast<std::size_t>(end - at) < kBlockOutput ? Flush(at) : at; }

    TFragmentSink* sink;
    char* begin = buffer;
    char* end = buffer + kBuffer;
    char* written = begin;  // where the next call goes on
    char buffer[kBuffer];
};

inline constexpr Piece kLineEndPiece(kLineEnd);
inline constexpr Piece kCommentLineEndPiece(kCommentLineEnd);
inline constexpr Piece kGreenOpenPiece(kGreenOpen);
inline constexpr Piece kFontClosePiece(kFontClose);
inline constexpr Piece kBlueOpenPiece(kBlueOpen);

// Writes the whole padded piece and moves on by its real size: room for the
// padding is what Output::kBlockOutput keeps.
template <std::size_t Capacity>
inline char* Put(char* at, const Padded<Capacity>& piece)
{
    static_assert(sizeof piece == Capacity);
    std::memcpy(at, &piece, Capacity);
    return at + piece.size;
}

// A tab of any width, in pieces of at most 256 "&nbsp;", keeping room for the
// block after each.
char* PutTab(char* at, OptionPieces& pieces, Output& output);

// The fragment's end: the last line may lack its CR; close it the way a CR
// would so that the fragment stays balanced when pasted into a page.
void CloseOpenSpans(State& state, const OptionPieces& pieces, Output& output);

[[noreturn]] void ThrowOutOfCapacity();

}  // namespace vintrel::converter
