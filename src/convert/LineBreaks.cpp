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

std::string_view MakeCrLf(std::string_view lines, std::string& scratch)
{
    if (lines.empty() || (lines.front() != '\n' && lines.back() != '\r' && OnlyCrLfPairs(lines)))
        return lines;

    scratch.clear();
    scratch.reserve(lines.size() + lines.size() / 8 + 2);
    std::size_t at = 0;
    // The next CR and the next LF are each looked for only once passed, so
    // that text with one kind of break alone is scanned once, not per line.
    std::size_t cr = Find(lines, '\r', at);
    std::size_t lf = Find(lines, '\n', at);
    for (;;) {
        const std::size_t next = std::min(cr, lf);
        scratch.append(lines.substr(at, next - at));
        if (next == lines.size())
            return scratch;
        at = next + 1;
        scratch += "\r\n";
        if (next == cr && at < lines.size() && lines[at] == '\n')
            ++at;
        if (cr < at)
            cr = Find(lines, '\r', at);
        if (lf < at)
            lf = Find(lines, '\n', at);
    }
}

std::string NormaliseLineBreaks(std::string_view bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::string scratch;
    return std::string(MakeCrLf(bytes, scratch));
}

}  // namespace vintrel
