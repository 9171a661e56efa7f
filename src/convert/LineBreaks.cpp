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

// Whether every CR in text but a last one has an LF after it and every LF but
// a first one a CR before it. Without branches, so that the compiler makes it
// a vector loop: most texts are already CR LF and pass at memory speed.
bool OnlyCrLfPairs(std::string_view text)
{
    unsigned char unpaired = 0;
    for (std::size_t k = 0; k + 1 < text.size(); ++k)
        unpaired |= static_cast<unsigned char>((text[k] == '\r') != (text[k + 1] == '\n'));
    return unpaired == 0;
}

}  // namespace

std::string_view TLineBreakNormaliser::Normalise(std::string_view piece, std::string& scratch)
{
    if (piece.empty())
        return piece;
    const bool lfOwedAndCome = owedLf_ && piece.front() == '\n';
    if ((lfOwedAndCome || (!owedLf_ && piece.front() != '\n')) && OnlyCrLfPairs(piece)) {
        owedLf_ = piece.back() == '\r';
        return piece;
    }

    scratch.clear();
    scratch.reserve(piece.size() + piece.size() / 8 + 2);
    std::size_t at = 0;
    if (owedLf_) {
        scratch += '\n';
        at = lfOwedAndCome ? 1 : 0;
        owedLf_ = false;
    }
    // The next CR and the next LF are each looked for only once passed, so
    // that text with one kind of break alone is scanned once, not per line.
    std::size_t cr = Find(piece, '\r', at);
    std::size_t lf = Find(piece, '\n', at);
    for (;;) {
        const std::size_t next = std::min(cr, lf);
        scratch.append(piece.substr(at, next - at));
        if (next == piece.size())
            return scratch;
        at = next + 1;
        if (next == cr && at == piece.size()) {
            scratch += '\r';
            owedLf_ = true;
            return scratch;
        }
        scratch += "\r\n";
        if (next == cr && piece[at] == '\n')
            ++at;
        if (cr < at)
            cr = Find(piece, '\r', at);
        if (lf < at)
            lf = Find(piece, '\n', at);
    }
}

std::string_view TLineBreakNormaliser::Finish()
{
    const bool owed = owedLf_;
    owedLf_ = false;
    return owed ? "\n" : "";
}

std::string NormaliseLineBreaks(std::string_view bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    TLineBreakNormaliser normaliser;
    std::string scratch;
    std::string out(normaliser.Normalise(bytes, scratch));
    out += normaliser.Finish();
    return out;
}

}  // namespace vintrel
