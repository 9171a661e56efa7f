#include "convert/Pieces.h"

#include <cstring>

#include "convert/ConverterKernel.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

namespace vintrel::kernel {

Layout::Layout(const TConvertOptions& options) : commentColor_(options.CommentColor), tabSpace_(options.TabSpace)
{
    if (options.ColBold) {
        columnOneOpen += kBoldOpen;
        columnOneClose += kBoldClose;
    }
    if (options.ColColor) {
        columnOneOpen += kBlueOpen;
        columnOneClose += kFontClose;
    }
    const std::string_view open(columnOneOpen.bytes, columnOneOpen.size);
    const std::string_view close(columnOneClose.bytes, columnOneClose.size);
    for (std::uint8_t marks = 0; marks < 4; ++marks) {
        const bool columnOne = (marks & 1) != 0;
        const bool comment = (marks & 2) != 0;
        LinePiece lineEnd;
        if (columnOne)
            lineEnd += close;
        lineEnd += comment ? kCommentLineEnd : kLineEnd;
        const auto set = [&](LineKind kind, LinePiece piece, int after) {
            linePieces[kind][marks] = piece;
            marksAfter[kind][marks] = static_cast<std::uint8_t>(after);
        };
        set(kLessThan, LinePiece("&lt;"sv), marks);
        set(kGreaterThan, LinePiece("&gt;"sv), marks);
        set(kCr, lineEnd, 0);
        set(kCrLf, lineEnd, 0);
        LinePiece opened = lineEnd;
        opened += open;
        set(kCrLfOpen, opened, 1);
        set(kLf, LinePiece(), marks);
        set(kLfOpen, columnOne ? LinePiece() : LinePiece(open), marks | 1);
        set(kTab, LinePiece(), marks);
        LinePiece apostrophe;
        if (commentColor_ && !comment)
            apostrophe += kGreenOpen;
        apostrophe += "'"sv;
        set(kApostrophe, apostrophe, commentColor_ ? marks | 2 : marks);
    }
}

void Layout::ParseTabSpace()
{
    const std::int32_t n = StrToInt(tabSpace_);
    tabBytes_ = n > 0 ? std::int64_t{n} * static_cast<std::int64_t>(kNbsp.size()) : 0;
    if (ShortTab()) {
        for (std::int32_t k = 0; k < n; ++k)
            tab += kNbsp;
        for (LinePiece& piece : linePieces[kTab])
            piece = LinePiece({tab.bytes, tab.size});
    }
}

namespace {

constexpr std::uint64_t kTabPiece = 256;

// kTabPiece "&nbsp;" in a row, the source of every tab's bytes.
const std::string& TabText()
{
    static const std::string text = [] {
        std::string nbsps;
        for (std::uint64_t n = 0; n < kTabPiece; ++n)
            nbsps.append(kNbsp);
        return nbsps;
    }();
    return text;
}

char* Append(char* at, std::string_view bytes)
{
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

}  // namespace

char* PutTab(char* at, Layout& layout, Output& output)
{
    std::uint64_t width = layout.TabBytes() / kNbsp.size();
    while (width > 0) {
        const std::uint64_t n = width < kTabPiece ? width : kTabPiece;
        const std::size_t bytes = static_cast<std::size_t>(n) * kNbsp.size();
        if (static_cast<std::size_t>(output.end - at) < bytes + Output::kBlockOutput)
            at = output.Flush(at);
        at = Append(at, {TabText().data(), bytes});
        width -= n;
    }
    return at;
}

void Close(State& state, const Layout& layout, Output& output)
{
    char* at = output.Room(output.written);
    if (state.columnOne)
        at = Append(at, {layout.columnOneClose.bytes, layout.columnOneClose.size});
    if (state.comment)
        at = Append(at, kFontClose);
    state.columnOne = false;
    state.comment = false;
    output.written = at;
}

void ThrowOutOfCapacity()
{
    throw EOutOfCapacity(std::string(msg::kMemoLimit));
}

}  // namespace vintrel::kernel
