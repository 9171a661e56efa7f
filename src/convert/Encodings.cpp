/*
 * Picks one encoding for a text by elimination, and turns UTF-16, Shift-JIS and EUC-JP bytes into
 * UTF-8. DecideEncoding tests a Japanese candidate by a trial decode through WholeCharacters and
 * JapaneseToUtf8, which are also the exported decoding steps, so a candidate is accepted by the
 * rules it is decoded by. The decision keeps no state. TUtf16Decoder does: it carries half a unit
 * and a high surrogate from one Decode to the next, and needs Finish after the last piece.
 */
#include "convert/Encodings.h"

#include <optional>

#include "convert/Utf8.h"
#include "convert/VbaKeywords.h"
#include "shared/Platform.h"

namespace vintrel {
namespace {

constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

unsigned char At(std::string_view bytes, std::size_t i)
{
    // A plain char may be signed; without the cast a byte such as 0xE3 would compare below 0x80
    // and pass for ASCII.
    return static_cast<unsigned char>(bytes[i]);
}

// Whether bytes, the window before its NUL, read as the encoding; where the
// text goes on, a character cut by the window's end is no fault.
bool ReadsAs(TTextEncoding encoding, std::string_view bytes, bool textEnds)
{
    // A Shift-JIS window ending in a lone lead byte 0x82 is one byte short of whole: that refutes
    // the encoding when the text ends there, and is left out of the trial otherwise.
    const std::size_t whole = WholeCharacters(encoding, bytes);
    if (textEnds && whole < bytes.size())
        return false;
    std::string scratch;
    return JapaneseToUtf8(encoding, bytes.substr(0, whole), scratch);
}

}  // namespace

TEncodingDecision MarkedForm(std::string_view head)
{
    if (head.starts_with(kUtf16LEMark))
        return {TTextEncoding::Utf16LE, kUtf16LEMark.size()};
    if (head.starts_with(kUtf16BEMark))
        return {TTextEncoding::Utf16BE, kUtf16BEMark.size()};
    if (head.starts_with(kUtf8ByteOrderMark))
        return {TTextEncoding::Utf8, kUtf8ByteOrderMark.size()};
    return {TTextEncoding::Utf8, 0};
}

std::size_t FirstNonAscii(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (At(bytes, i) >= 0x80)
            return i;
    return bytes.size();
}

TEncodingDecision DecideEncoding(std::string_view window, bool atStart, bool textEnds)
{
    if (atStart) {
        if (const TEncodingDecision marked = MarkedForm(window); marked.markSize > 0)
            return marked;
    }
    // The NUL counts as the text's end, so a character cut off right before it is a fault even if
    // the text goes on.
    if (const std::size_t nul = window.find('\0'); nul != std::string_view::npos) {
        window = window.substr(0, nul);
        textEnds = true;
    }
    const std::size_t cut = Utf8CutTail(window);
    if (cut == 0 || (cut != std::string_view::npos && !textEnds))
        return {TTextEncoding::Utf8, 0};
    const std::optional<TTextEncoding> likelier = platform::LikelierJapaneseEncoding(window);
    if (likelier && ReadsAs(*likelier, window, textEnds))
        return {*likelier, 0};
    // The detector's choice has failed its trial by now, so it is not tried again.
    for (const TTextEncoding encoding : {TTextEncoding::ShiftJis, TTextEncoding::EucJp})
        if (encoding != likelier && ReadsAs(encoding, window, textEnds))
            return {encoding, 0};
    return {TTextEncoding::ShiftJis, 0};
}

std::size_t WholeCharacters(TTextEncoding encoding, std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = At(bytes, i);
        std::size_t length = 1;
        // EUC-JP: 0x8F starts three bytes, 0x8E and 0xA1 upwards two. For A4 A2 A4 the loop stops
        // at the second A4 and returns 2.
        if (encoding == TTextEncoding::EucJp)
            length = c == 0x8F ? 3 : c == 0x8E || c >= 0xA1 ? 2 : 1;
        else if (IsShiftJisLeadByte(c))
            length = 2;
        if (bytes.size() - i < length)
            break;
        i += length;
    }
    return i;
}

bool JapaneseToUtf8(TTextEncoding encoding, std::string_view bytes, std::string& out)
{
    // out may already hold earlier text; the scan below judges only what this call appends.
    const std::size_t from = out.size();
    bool valid = platform::JapaneseToUtf8(encoding, bytes, out);
    if (encoding == TTextEncoding::EucJp) {
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        for (std::size_t i = from; i + 1 < out.size(); ++i)
            if (out[i] == '\xC2' && At(out, i + 1) <= 0x9F) {
                valid = false;
                break;
            }
    }
    return valid;
}

void TUtf16Decoder::Decode(std::string_view bytes, std::string& out)
{
    std::size_t i = 0;
    // An empty piece leaves the odd byte waiting. Little-endian 0x42 at one piece's end and 0x30
    // at the next one's start make 0x3042.
    if (oddByte_ >= 0 && !bytes.empty()) {
        const auto first = static_cast<unsigned>(oddByte_);
        const unsigned second = At(bytes, 0);
        Unit(bigEndian_ ? first << 8 | second : second << 8 | first, out);
        oddByte_ = -1;
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned a = At(bytes, i);
        const unsigned b = At(bytes, i + 1);
        Unit(bigEndian_ ? a << 8 | b : b << 8 | a, out);
    }
    if (i < bytes.size())
        oddByte_ = At(bytes, i);
}

void TUtf16Decoder::Finish(std::string& out)
{
    // A waiting surrogate and an odd byte are two separate losses, so both together give two
    // replacements.
    if (high_ != 0)
        out.append(kReplacement);
    if (oddByte_ >= 0)
        out.append(kReplacement);
    high_ = 0;
    oddByte_ = -1;
}

void TUtf16Decoder::Unit(unsigned unit, std::string& out)
{
    if (unit >= 0xDC00 && unit <= 0xDFFF && high_ != 0) {
        // D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
        high_ = 0;
        return;
    }
    // The waiting surrogate found no partner. The present unit is still judged on its own below,
    // and may itself be a high one that starts waiting.
    if (high_ != 0)
        out.append(kReplacement);
    high_ = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF)
        high_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
        out.append(kReplacement);
    else
        AppendUtf8(out, unit);
}

}  // namespace vintrel
