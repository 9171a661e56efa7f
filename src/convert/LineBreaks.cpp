#include "convert/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace vintrel {
namespace {

// Where byte next stands in text from at on; text's size when nowhere.
std::size_t Find(std::string_view text, char byte, std::size_t at)
{
    const void* found = std::memchr(text.data() + at, byte, text.size() - at);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                            : text.size();
}

}  // namespace

void TLineBreakNormaliser::Feed(std::string_view piece, std::string& out)
{
    if (piece.empty())
        return;
    std::size_t at = 0;
    // The rest of a CR LF that the last piece began.
    if (afterCr_ && piece.front() == '\n')
        at = 1;
    afterCr_ = piece.back() == '\r';
    // The next CR and the next LF are each looked for only once passed, so
    // that text with one kind of break alone is scanned once, not per line.
    std::size_t cr = Find(piece, '\r', at);
    std::size_t lf = Find(piece, '\n', at);
    for (;;) {
        const std::size_t next = std::min(cr, lf);
        out.append(piece.substr(at, next - at));
        if (next == piece.size())
            return;
        out += "\r\n";
        at = next + 1;
        if (piece[next] == '\r' && at < piece.size() && piece[at] == '\n')
            ++at;
        if (cr < at)
            cr = Find(piece, '\r', at);
        if (lf < at)
            lf = Find(piece, '\n', at);
    }
}

std::string NormaliseLineBreaks(std::string_view bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    TLineBreakNormaliser().Feed(bytes, out);
    return out;
}

}  // namespace vintrel
