/*
 * Builds the tags and tab text the options ask for, and writes tabs of any width and the end tags
 * still due when the text ends. Column-one tags are joined at construction, the tab width parsed
 * separately. Bytes go in at a cursor into the output's buffer; CloseOpenSpans leaves it in
 * output.written, from which THtmlStream::Finish flushes.
 */
#include "convert/Pieces.h"

#include <cstring>

#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

namespace vintrel::converter {

OptionPieces::OptionPieces(const TConvertOptions& options)
    : commentColor_(options.CommentColor), tabSpace_(options.TabSpace)
{
    if (options.ColBold) {
        columnOneOpen += kBoldOpen;
        columnOneClose += kBoldClose;
    }
    // With both options the end tags keep the opening order, bold first, so they cross; HtmlBlock
    // nests them.
    if (options.ColColor) {
        columnOneOpen += kBlueOpen;
        columnOneClose += kFontClose;
    }
}

void OptionPieces::ParseTabSpace()
{
    const std::int32_t n = StrToInt(tabSpace_);
    // Widened before multiplying, as a large count times six passes 32 bits; zero or less gives an
    // empty tab.
    tabBytes_ = n > 0 ? std::int64_t{n} * static_cast<std::int64_t>(kNbsp.size()) : 0;
    if (ShortTab())
        for (std::int32_t k = 0; k < n; ++k)
            tab += kNbsp;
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

char* PutTab(char* at, OptionPieces& pieces, Output& output)
{
    std::uint64_t width = pieces.TabBytes() / kNbsp.size();
    // A width of 600 goes out as 256, 256 and 88.
    while (width > 0) {
        const std::uint64_t n = width < kTabPiece ? width : kTabPiece;
        const std::size_t bytes = static_cast<std::size_t>(n) * kNbsp.size();
        // Flushing early keeps kBlockOutput bytes free behind the piece.
        if (static_cast<std::size_t>(output.end - at) < bytes + Output::kBlockOutput)
            at = output.Flush(at);
        at = Append(at, {TabText().data(), bytes});
        width -= n;
    }
    return at;
}

void CloseOpenSpans(State& state, const OptionPieces& pieces, Output& output)
{
    char* at = output.Room(output.written);
    if (state.columnOne)
        at = Append(at, {pieces.columnOneClose.bytes, pieces.columnOneClose.size});
    if (state.comment)
        at = Append(at, kFontClose);
    // Cleared so that a second call writes no end tag twice.
    state.columnOne = false;
    state.comment = false;
    output.written = at;
}

void ThrowOutOfCapacity()
{
    throw EOutOfCapacity(std::string(msg::kMemoLimit));
}

}  // namespace vintrel::converter
