/*
 * Tells which encoding a text is in from its bytes, and converts UTF-16 to UTF-8. Detection takes
 * a byte-order mark at its word, and otherwise runs strict validators one after another, where the
 * first that accepts wins. The resulting form, an encoding and the size of its mark, sets how many
 * bytes a file is read for and how wide a terminating NUL is. Shift-JIS and EUC-JP are only
 * recognised here, not converted. The functions share constants but no changing state.
 */
#include "convert/TextDecoding.h"

#include <algorithm>
#include <cstdint>

namespace vintrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

// Plain char may be signed, so without the cast a byte such as 0xE3 could become negative and fail
// every range test.
unsigned char At(std::string_view bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

bool InRange(unsigned char c, unsigned lo, unsigned hi)
{
    return c >= lo && c <= hi;
}

// Strict to the end: a character cut by the end of bytes makes the whole text invalid, so
// StartsAsUtf8 takes such a tail off before it asks. Empty text is valid.
bool IsValidUtf8(std::string_view bytes)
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
            // For example ED A0 80 would encode the surrogate U+D800; after ED the second byte may
            // go no higher than 9F, so A0 is refused.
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
            return false;
        }
        // The length test comes first because it keeps the reads at i + 1 and beyond inside bytes.
        if (bytes.size() - i < length || !InRange(At(bytes, i + 1), lo, hi))
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!InRange(At(bytes, i + k), 0x80, 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// Windows' code page 932: single bytes are ASCII and the half-width katakana
// A1-DF; a lead byte 81-9F or E0-FC takes a second byte 40-7E or 80-FC.
bool IsValidShiftJis(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = At(bytes, i);
        if (c < 0x80 || InRange(c, 0xA1, 0xDF)) {
            ++i;
            continue;
        }
        if (!InRange(c, 0x81, 0x9F) && !InRange(c, 0xE0, 0xFC))
            return false;
        if (i + 1 >= bytes.size())
            return false;
        const unsigned char trail = At(bytes, i + 1);
        // A trail may be an ASCII value: 95 5C is one character, not a lead followed by a
        // backslash. The pair is therefore stepped over as a whole.
        if (!InRange(trail, 0x40, 0x7E) && !InRange(trail, 0x80, 0xFC))
            return false;
        i += 2;
    }
    return true;
}

// Two bytes A1-FE for JIS X 0208, 8E and one byte A1-DF for half-width
// katakana, 8F and two bytes A1-FE for JIS X 0212.
bool IsValidEucJp(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = At(bytes, i);
        std::size_t length;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (InRange(c, 0xA1, 0xFE)) {
            length = 2;
        } else if (c == 0x8E) {
            // Checked apart from the loop below, which would also let E0-FE through as the second
            // byte.
            if (i + 1 >= bytes.size() || !InRange(At(bytes, i + 1), 0xA1, 0xDF))
                return false;
            i += 2;
            continue;
        } else if (c == 0x8F) {
            length = 3;
        } else {
            return false;
        }
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!InRange(At(bytes, i + k), 0xA1, 0xFE))
                return false;
        }
        i += length;
    }
    return true;
}

// Surrogates and values above U+10FFFF are not checked here, so the caller must replace them
// first. U+3042, for example, takes the three-byte branch and gives E3 81 82.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsUtf16(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
}

}  // namespace

// The order decides texts that fit several encodings. Pure ASCII comes out as UTF-8, and A4 A2,
// one character in EUC-JP, is also two half-width katakana in Shift-JIS, so EUC-JP is reached only
// when some byte breaks the Shift-JIS rules.
TTextForm DetectTextEncoding(std::string_view bytes)
{
    if (bytes.starts_with(kUtf16LEBom))
        return {TTextEncoding::Utf16LE, kUtf16LEBom.size()};
    if (bytes.starts_with(kUtf16BEBom))
        return {TTextEncoding::Utf16BE, kUtf16BEBom.size()};
    if (bytes.starts_with(kUtf8Bom))
        return {TTextEncoding::Utf8, kUtf8Bom.size()};

    // Without a NUL, find gives npos and substr keeps the whole text.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (IsValidUtf8(text))
        return {TTextEncoding::Utf8, 0};
    if (IsValidShiftJis(text))
        return {TTextEncoding::ShiftJis, 0};
    if (IsValidEucJp(text))
        return {TTextEncoding::EucJp, 0};
    // Modules exported by Japanese Windows editors are Shift-JIS.
    return {TTextEncoding::ShiftJis, 0};
}

bool StartsAsUtf8(std::string_view head)
{
    // Back from the end to the last character's first byte: a cut one is
    // its first byte and fewer continuation bytes than that byte announces.
    std::size_t start = head.size();
    // Three steps are enough, since a cut character has at most three of its four bytes. With E3
    // 81 at the end, the second step meets E3, which announces three bytes, so start moves two
    // bytes back from the end.
    for (std::size_t back = 1; back <= 3 && back <= head.size(); ++back) {
        const unsigned char c = At(head, head.size() - back);
        if (c < 0x80)
            break;
        if (c >= 0xC0) {
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (back < length)
                start = head.size() - back;
            break;
        }
    }
    for (std::size_t k = start + 1; k < head.size(); ++k)
        if (!InRange(At(head, k), 0x80, 0xBF))
            return false;
    return IsValidUtf8(head.substr(0, start));
}

std::size_t FileReadBound(std::string_view head, std::size_t capacity)
{
    // Three bytes are too few to tell the 8-bit encodings apart, but these all count one byte per
    // unit, so only the mark matters here. For a capacity of 100 the bound is 101 without a mark,
    // 104 with the UTF-8 one and 204 for UTF-16.
    const TTextForm form = DetectTextEncoding(head.substr(0, kUtf8Bom.size()));
    // Every byte of 8-bit text, and every code unit of UTF-16, gives at least
    // one byte of UTF-8, and line breaks only grow.
    const std::size_t unit = IsUtf16(form.encoding) ? 2 : 1;
    return form.bomSize + unit * (capacity + 1);
}

bool TextEndsWithin(std::string_view bytes, TTextForm form)
{
    // Removing more than bytes holds would be undefined, hence the min for input shorter than its
    // mark.
    bytes.remove_prefix(std::min(form.bomSize, bytes.size()));
    if (!IsUtf16(form.encoding))
        return bytes.find('\0') != std::string_view::npos;
    // Steps by whole units, so zeros of two neighbours don't count as an end: 41 00 00 30 in
    // little-endian order is U+0041 and U+3000.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

// A leading byte-order mark is not skipped but converted like any other unit, so bytes should
// start after it.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t i) {
        const unsigned first = At(bytes, i);
        const unsigned second = At(bytes, i + 1);
        return static_cast<std::uint32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    // One unit of two bytes becomes at most three bytes, so half as much again holds any text of
    // whole units.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const std::uint32_t unit = unitAt(i);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const std::uint32_t low = unitAt(i);
            // Only a matching low surrogate is consumed. Otherwise i stays on that unit and it is
            // read again by itself: D800 0041 gives U+FFFD and then "A".
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    if (i < bytes.size())
        AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace vintrel
