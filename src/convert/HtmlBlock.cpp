#include "convert/HtmlBlock.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vintrel {

// The Japanese name of the Windows face comes first: older word processors
// there match only that one. Osaka-Mono is the macOS face, the last two the
// ones Linux desktops have.
const std::array<std::string_view, 5> kHtmlBlockFaces = {"ＭＳ ゴシック", "MS Gothic", "Osaka-Mono",
                                                         "Noto Sans Mono CJK JP", "IPAGothic"};
const std::string_view kHtmlBlockClosing = "</div>";
const std::string_view kHtmlPageTail = "\r\n</body>\r\n</html>\r\n";

namespace {

constexpr std::string_view kBlank = "&nbsp;";
constexpr std::size_t kFlushSize = std::size_t{1} << 16;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The bytes that end a run of characters.
constexpr std::array<bool, 256> kStops = [] {
    std::array<bool, 256> stops{};
    for (const char c : {'&', '<', ' ', '\t', '\n', '\f', '\r'})
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}();

// tag runs from its "<" to its ">".
bool IsLineBreak(std::string_view tag)
{
    return tag.size() >= 4 && (tag[1] | 0x20) == 'b' && (tag[2] | 0x20) == 'r' &&
           (tag[3] == '>' || tag[3] == '/' || IsWhiteSpace(tag[3]));
}

// Whether data, ending where the fragment might go on, could be the start of a blank.
bool MayBeBlank(std::string_view rest, bool last)
{
    return !last && rest.size() < kBlank.size() && kBlank.starts_with(rest);
}

enum class TAfterBlank { Character, Separator, Unknown };

// What follows a blank that follows a character, from data[at] on: a
// character (the blank can be a plain space), or anything that keeps it a
// no-break space, or, at the end of a piece that is not the last, not known yet.
TAfterBlank AfterBlank(std::string_view data, std::size_t at, bool last)
{
    const TAfterBlank atEnd = last ? TAfterBlank::Separator : TAfterBlank::Unknown;
    while (at < data.size()) {
        const char c = data[at];
        if (c == '<') {
            const std::size_t end = data.find('>', at);
            if (end == std::string_view::npos)
                return atEnd;
            if (IsLineBreak(data.substr(at, end + 1 - at)))
                return TAfterBlank::Separator;
            at = end + 1;
            continue;
        }
        if (c == '&') {
            const std::string_view rest = data.substr(at, kBlank.size());
            if (rest == kBlank)
                return TAfterBlank::Separator;
            return MayBeBlank(rest, last) ? TAfterBlank::Unknown : TAfterBlank::Character;
        }
        return IsWhiteSpace(c) ? TAfterBlank::Separator : TAfterBlank::Character;
    }
    return atEnd;
}

// Appends the block's body for data to out and returns how many bytes of data
// that covers; the rest waits for the next piece. afterCharacter says whether
// the last thing on the line, tags aside, was a character.
std::size_t BlockBody(std::string_view data, bool last, bool& afterCharacter, std::string& out)
{
    const std::size_t size = data.size();
    std::size_t copied = 0;
    std::size_t at = 0;
    std::size_t done = size;
    while (at < size) {
        const std::size_t run = at;
        while (at < size && !kStops[static_cast<unsigned char>(data[at])])
            ++at;
        if (at > run)
            afterCharacter = true;
        if (at == size)
            break;
        const char c = data[at];
        if (c == '<') {
            const std::size_t end = data.find('>', at);
            if (end == std::string_view::npos) {
                if (!last)
                    done = at;
                // A tag that never ends hides the rest.
                break;
            }
            if (IsLineBreak(data.substr(at, end + 1 - at)))
                afterCharacter = false;
            at = end + 1;
        } else if (c == '&') {
            const std::string_view rest = data.substr(at, kBlank.size());
            if (rest != kBlank) {
                if (MayBeBlank(rest, last)) {
                    done = at;
                    break;
                }
                // Another entity, or a lone ampersand: a character either way.
                afterCharacter = true;
                ++at;
                continue;
            }
            if (afterCharacter) {
                const TAfterBlank next = AfterBlank(data, at + kBlank.size(), last);
                if (next == TAfterBlank::Unknown) {
                    done = at;
                    break;
                }
                if (next == TAfterBlank::Character) {
                    out.append(data.substr(copied, at - copied));
                    out += ' ';
                    copied = at + kBlank.size();
                }
            }
            afterCharacter = false;
            at += kBlank.size();
        } else {
            afterCharacter = false;
            ++at;
        }
    }
    out.append(data.substr(copied, done - copied));
    return done;
}

void AppendReference(std::string& out, std::uint32_t code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "&#x";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (code >> shift) & 0xF;
        started = started || digit != 0 || shift == 0;
        if (started)
            out += kHex[digit];
    }
    out += ';';
}

// The UTF-8 character at text[at], its length in length; U+FFFD and 1 when the
// bytes there are no UTF-8.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        length = 1;
        return 0xFFFD;
    }
    if (text.size() - at < length) {
        length = 1;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        length = 1;
        return 0xFFFD;
    }
    return code;
}

// A face as CSS names it: quoted unless it is a single word, its characters
// above ASCII as references.
void AppendFace(std::string& out, std::string_view face)
{
    const bool word = std::all_of(face.begin(), face.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!word)
        out += '\'';
    for (std::size_t at = 0; at < face.size();) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(face[at]) < 0x80)
            out += face[at];
        else
            AppendReference(out, DecodeUtf8(face, at, length));
        at += length;
    }
    if (!word)
        out += '\'';
}

}  // namespace

// The size is named because a word processor sets Japanese at its own default
// otherwise, larger than the Latin text beside it, and lang because without it
// one falls back to a proportional face. The block names its text and
// background colour as well: the designed colours are dark and meant for
// white, and an editor with a dark theme would otherwise show them on dark grey.
std::string HtmlBlockOpening(std::string_view leadFace)
{
    std::string opening = "<div lang=\"ja\" style=\"font-family: ";
    if (std::find(kHtmlBlockFaces.begin(), kHtmlBlockFaces.end(), leadFace) != kHtmlBlockFaces.end()) {
        AppendFace(opening, leadFace);
        opening += ", ";
    }
    for (const std::string_view face : kHtmlBlockFaces) {
        if (face != leadFace) {
            AppendFace(opening, face);
            opening += ", ";
        }
    }
    opening += "monospace; font-size: 10pt; color: #000000; background-color: #FFFFFF;\">";
    return opening;
}

std::string HtmlBlock(std::string_view fragment, std::string_view leadFace)
{
    const std::string opening = HtmlBlockOpening(leadFace);
    std::string block;
    block.reserve(opening.size() + fragment.size() + kHtmlBlockClosing.size());
    block += opening;
    bool afterCharacter = false;
    BlockBody(fragment, true, afterCharacter, block);
    block += kHtmlBlockClosing;
    return block;
}

void THtmlBlockStream::Write(std::string_view fragment)
{
    if (held_.empty()) {
        Pass(fragment, false);
        return;
    }
    std::string joined = std::move(held_);
    held_.clear();
    joined.append(fragment);
    Pass(joined, false);
}

void THtmlBlockStream::Finish()
{
    const std::string rest = std::move(held_);
    held_.clear();
    Pass(rest, true);
    sink_.Write(kHtmlBlockClosing);
}

void THtmlBlockStream::Pass(std::string_view fragment, bool last)
{
    if (!opened_) {
        out_ += opening_;
        opened_ = true;
    }
    const std::size_t done = BlockBody(fragment, last, afterCharacter_, out_);
    held_.assign(fragment.substr(done));
    if (last || out_.size() >= kFlushSize) {
        sink_.Write(out_);
        out_.clear();
    }
}

std::string HtmlPageHead(std::string_view charset, std::string_view title)
{
    std::string head = "<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"";
    head.append(charset);
    head += "\">\r\n<title>";
    for (std::size_t at = 0; at < title.size();) {
        const char c = title[at];
        const auto byte = static_cast<unsigned char>(c);
        std::size_t length = 1;
        if (c == '&')
            head += "&amp;";
        else if (c == '<')
            head += "&lt;";
        else if (c == '>')
            head += "&gt;";
        else if (c == '"')
            head += "&quot;";
        else if (byte >= 0x20 && byte < 0x7F)
            head += c;
        else if (byte < 0x80)
            AppendReference(head, 0xFFFD);
        else
            AppendReference(head, DecodeUtf8(title, at, length));
        at += length;
    }
    head += "</title>\r\n</head>\r\n<body>\r\n";
    return head;
}

}  // namespace vintrel
