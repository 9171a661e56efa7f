#pragma once
// The bytes the converter writes, and what the options make of them: shared by
// the block scan and the syntax writer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace vintrel::kernel {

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

// Everything about the text so far that the plain mode's next byte depends on;
// what the syntax mode carries across a chunk boundary besides (a string or a
// word in progress, a statement start, a continued comment) is in SyntaxState,
// so that a split anywhere converts as one piece.
struct State {
    bool lineStart = true;   // the next byte stands in column 1: start of text, or after an LF
    bool columnOne = false;  // the column-1 opening is written and not yet closed
    bool comment = false;    // the comment opening is written and not yet closed
};

// The paths that write a whole block at once take each byte whose output
// depends on the line state (or is rare: "<" and ">") by its kind, and write
// what it makes by the marks before it: bit 0 the column-1 mark, bit 1 the
// comment mark. A CR before an LF is one kind with it, so that the usual line
// end is one step.
enum LineKind : std::uint8_t {
    kLessThan,
    kGreaterThan,
    kCr,
    kCrLf,
    kCrLfOpen,  // and a byte above 0x20 after the LF
    kLf,
    kLfOpen,
    kTab,
    kApostrophe,
    kLineKinds
};

using LinePiece = Padded<64>;  // room for a CR closing both marks, its LF and a column-1 opening

// What the options make of the pieces that depend on them.
class Layout {
public:
    explicit Layout(const TConvertOptions& options);

    bool CommentColor() const { return commentColor_; }
    bool FormatsColumnOne() const { return columnOneOpen.size != 0; }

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

    // By kind and marks before: the bytes written, and the marks after. The
    // tab's pieces are there once TabBytes has parsed a short tab.
    LinePiece linePieces[kLineKinds][4];
    std::uint8_t marksAfter[kLineKinds][4];

private:
    void ParseTabSpace();

    bool commentColor_;
    std::string tabSpace_;
    std::int64_t tabBytes_ = -1;
};

}  // namespace vintrel::kernel
