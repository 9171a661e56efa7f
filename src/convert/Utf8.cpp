/*
 * Checks UTF-8 in one forward pass that tells a broken sequence from one merely cut off by the end
 * of the input.
 */
#include "convert/Utf8.h"

#include <algorithm>

namespace vintrel {
namespace {

unsigned char At(std::string_view bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

bool InRange(unsigned char c, unsigned lo, unsigned hi)
{
    return c >= lo && c <= hi;
}

}  // namespace

// Returns 0 for empty input and for text ending on a whole character, so a caller must compare
// with npos to find invalid bytes.
std::size_t Utf8CutTail(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = At(bytes, i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // The second byte's range rules out overlong forms, surrogates and
        // code points above U+10FFFF.
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (InRange(c, 0xC2, 0xDF)) {
            length = 2;
        } else if (InRange(c, 0xE0, 0xEF)) {
            length = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (InRange(c, 0xF0, 0xF4)) {
            length = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return std::string_view::npos;
        }
        // Bytes that are present are checked even in a cut character: a final E3 81 returns 2,
        // while a final E3 41 returns npos.
        const std::size_t there = std::min(length, bytes.size() - i);
        if (there > 1 && !InRange(At(bytes, i + 1), lo, hi))
            return std::string_view::npos;
        for (std::size_t k = 2; k < there; ++k) {
            if (!InRange(At(bytes, i + k), 0x80, 0xBF))
                return std::string_view::npos;
        }
        // Fewer bytes than announced means the input ends here, so nothing after this character is
        // left unchecked.
        if (there < length)
            return there;
        i += length;
    }
    return 0;
}

}  // namespace vintrel
