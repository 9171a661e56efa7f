/*
 * Converts between UTF-8 bytes and code points, keeping no state between calls. Decoding takes the
 * length and the second byte's range from the lead byte, then checks and folds in the bytes
 * present. The tail scan walks a text by the length each decoded sequence reports and stops at the
 * first one broken or cut short.
 */
#include "convert/Utf8.h"

#include <algorithm>

namespace vintrel {
namespace {

unsigned char At(std::string_view bytes, std::size_t i)
{
    // Where char is signed, 0xE3 would be negative without the cast and pass for ASCII.
    return static_cast<unsigned char>(bytes[i]);
}

bool InRange(unsigned char c, unsigned lo, unsigned hi)
{
    return c >= lo && c <= hi;
}

}  // namespace

TUtf8Sequence DecodeUtf8(std::string_view bytes, std::size_t at)
{
    using TKind = TUtf8Sequence::TKind;
    constexpr TUtf8Sequence kNone = {TKind::NotUtf8, 0xFFFD, 1};
    const unsigned char lead = At(bytes, at);
    if (lead < 0x80)
        return {TKind::Character, lead, 1};
    std::size_t length;
    std::uint32_t code;
    // The second byte's range rules out overlong forms, surrogates and code
    // points above U+10FFFF, so that every sequence that passes is a character.
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    // 0xC0 and 0xC1 could only encode values below 0x80, so they start nothing.
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            lo = 0xA0;
        else if (lead == 0xED)
            hi = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0)
            lo = 0x90;
        else if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return kNone;
    }
    // The bytes present are checked even in a cut sequence: E3 81 at the end is CutShort with
    // length 2, but E0 80 is NotUtf8.
    const std::size_t there = std::min(length, bytes.size() - at);
    for (std::size_t k = 1; k < there; ++k) {
        const unsigned char c = At(bytes, at + k);
        if (k == 1 ? !InRange(c, lo, hi) : !InRange(c, 0x80, 0xBF))
            return kNone;
        // E3 81 82 builds up as 0x3, 0xC1, 0x3042.
        code = (code << 6) | (c & 0x3Fu);
    }
    if (there < length)
        return {TKind::CutShort, 0xFFFD, there};
    return {TKind::Character, code, length};
}

std::size_t Utf8CutTail(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (At(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        const TUtf8Sequence sequence = DecodeUtf8(bytes, i);
        if (sequence.kind == TUtf8Sequence::TKind::NotUtf8)
            return std::string_view::npos;
        // This arises only at the text's end, so the length is the whole tail, 1 to 3 bytes.
        if (sequence.kind == TUtf8Sequence::TKind::CutShort)
            return sequence.length;
        i += sequence.length;
    }
    return 0;
}

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+3042 gives E3 81 82.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace vintrel
