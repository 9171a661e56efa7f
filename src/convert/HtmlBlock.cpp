#include "convert/HtmlBlock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "convert/Utf8.h"

namespace vintrel {

// The Japanese name of the Windows face comes first: older word processors
// there match only that one. Osaka-Mono is the macOS face, the last two the
// ones Linux desktops have.
const std::array<std::string_view, 5> kHtmlBlockFaces = {"ＭＳ ゴシック", "MS Gothic", "Osaka-Mono",
                                                         "Noto Sans Mono CJK JP", "IPAGothic"};
const std::string_view kHtmlBlockClosing = "</font></span></div>";
const std::string_view kHtmlPageTail = "\r\n</body>\r\n</html>\r\n";

namespace {

constexpr std::string_view kBlank = "&nbsp;";
constexpr std::string_view kLineBreak = "<br>\r\n";  // as the converter ends a line
constexpr std::size_t kFlushSize = std::size_t{1} << 16;
constexpr std::string_view kColourOpening = "<font color=\"";
constexpr std::size_t kColourLength = 7;  // "#RRGGBB"

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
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

enum class TTag { Bold, Font, Other };

// Which of the elements the block nests a tag opens or ends, and whether it
// ends one.
TTag TagOf(std::string_view tag, bool& end)
{
    std::size_t at = 1;
    end = tag.size() > 1 && tag[1] == '/';
    if (end)
        ++at;
    std::size_t after = at;
    while (after < tag.size() && IsAsciiAlphanumeric(tag[after]))
        ++after;
    std::string name(tag.substr(at, after - at));
    for (char& c : name)
        c = static_cast<char>(c | 0x20);
    if (after < tag.size() && tag[after] != '>' && tag[after] != '/' && !IsWhiteSpace(tag[after]))
        return TTag::Other;
    if (name == "b")
        return TTag::Bold;
    if (name == "font")
        return TTag::Font;
    return TTag::Other;
}

// The colour of a tag as the converter writes one, "#RRGGBB"; empty for any
// other tag.
std::string_view ColourOf(std::string_view tag)
{
    if (tag.size() != kColourOpening.size() + kColourLength + 2 || !tag.starts_with(kColourOpening) ||
        !tag.ends_with("\">"))
        return {};
    const std::string_view colour = tag.substr(kColourOpening.size(), kColourLength);
    const bool hex = colour[0] == '#' && std::all_of(colour.begin() + 1, colour.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                     });
    return hex ? colour : std::string_view{};
}

// Whether a character follows a blank that follows a character, from data[at]
// on: then the blank can be a plain space. A piece ends where a line break,
// the fragment's end or another blank follows (THtmlBlockStream), which keep
// it a no-break space.
bool CharacterAfterBlank(std::string_view data, std::size_t at)
{
    while (at < data.size()) {
        const char c = data[at];
        if (c == '<') {
            const std::size_t end = data.find('>', at);
            if (end == std::string_view::npos || IsLineBreak(data.substr(at, end + 1 - at)))
                return false;
            at = end + 1;
            continue;
        }
        if (c == '&')
            return !data.substr(at).starts_with(kBlank);
        return !IsWhiteSpace(c);
    }
    return false;
}

// Writes the block's body for one piece of the fragment. Bytes are copied in
// runs; a tag that the block writes otherwise, a blank that becomes a space
// and what is opened again interrupt the run. last: the fragment ends with
// the piece, so a line break at its end goes.
class TBodyWriter {
public:
    TBodyWriter(std::string_view data, bool last, THtmlBlockState& state, std::string& out)
        : data_(data), last_(last), state_(state), out_(out)
    {
    }

    void Write();

private:
    void CopyTo(std::size_t at)
    {
        out_.append(data_.substr(copied_, at - copied_));
        copied_ = at;
    }

    // What an end tag crossing them closed comes back before text at data[at].
    void BeforeText(std::size_t at)
    {
        if (state_.reopen.empty())
            return;
        CopyTo(at);
        for (THtmlBlockElement& element : state_.reopen) {
            out_ += element.opening;
            state_.open.push_back(std::move(element));
        }
        state_.reopen.clear();
    }

    void Open(std::string_view tag, bool bold, std::size_t at);
    void Close(bool bold, std::size_t at, std::size_t after);

    std::string_view data_;
    bool last_;
    THtmlBlockState& state_;
    std::string& out_;
    std::size_t copied_ = 0;
};

void TBodyWriter::Open(std::string_view tag, bool bold, std::size_t at)
{
    BeforeText(at);
    THtmlBlockElement element{bold, std::string(tag), bold ? "</b>" : "</font>"};
    const std::string_view colour = bold ? std::string_view{} : ColourOf(tag);
    if (!colour.empty()) {
        // Some editors read a colour only from a font element, others only
        // from a style.
        element.opening.append("<span style=\"color: ").append(colour).append("\">");
        element.closing = "</span></font>";
    }
    CopyTo(at);
    out_ += element.opening;
    copied_ = at + tag.size();
    state_.open.push_back(std::move(element));
}

// The innermost element of its kind ends, and those inside it with it; they
// are opened again before the next text. An end tag that ends nothing goes.
void TBodyWriter::Close(bool bold, std::size_t at, std::size_t after)
{
    CopyTo(at);
    copied_ = after;
    auto& reopen = state_.reopen;
    for (std::size_t k = reopen.size(); k-- > 0;) {
        if (reopen[k].bold == bold) {
            reopen.erase(reopen.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
    auto& open = state_.open;
    for (std::size_t k = open.size(); k-- > 0;) {
        if (open[k].bold != bold)
            continue;
        for (std::size_t inner = open.size(); inner-- > k;)
            out_ += open[inner].closing;
        std::vector<THtmlBlockElement> crossed(
            std::make_move_iterator(open.begin() + static_cast<std::ptrdiff_t>(k) + 1),
            std::make_move_iterator(open.end()));
        open.resize(k);
        crossed.insert(crossed.end(), std::make_move_iterator(reopen.begin()),
                       std::make_move_iterator(reopen.end()));
        reopen = std::move(crossed);
        return;
    }
}

void TBodyWriter::Write()
{
    const std::size_t size = data_.size();
    bool& afterCharacter = state_.afterCharacter;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t run = at;
        while (at < size && !kStops[static_cast<unsigned char>(data_[at])])
            ++at;
        if (at > run) {
            BeforeText(run);
            afterCharacter = true;
        }
        if (at == size)
            break;
        const char c = data_[at];
        if (c == '<') {
            const std::size_t end = data_.find('>', at);
            // A tag that never ends hides the rest.
            if (end == std::string_view::npos)
                break;
            const std::string_view tag = data_.substr(at, end + 1 - at);
            if (IsLineBreak(tag)) {
                std::size_t next = end + 1;
                while (next < size && (data_[next] == '\r' || data_[next] == '\n'))
                    ++next;
                // The last line break would leave an empty line after the
                // code in some editors; the raw ones read as a blank at the
                // start of the next line in others.
                CopyTo(next == size && last_ ? at : end + 1);
                copied_ = next;
                afterCharacter = false;
                at = next;
                continue;
            }
            bool endTag = false;
            const TTag kind = TagOf(tag, endTag);
            if (kind != TTag::Other) {
                if (endTag)
                    Close(kind == TTag::Bold, at, end + 1);
                else
                    Open(tag, kind == TTag::Bold, at);
            }
            at = end + 1;
        } else if (c == '&') {
            const std::string_view rest = data_.substr(at, kBlank.size());
            if (rest != kBlank) {
                // Another entity, or a lone ampersand: a character either way.
                BeforeText(at);
                afterCharacter = true;
                ++at;
                continue;
            }
            BeforeText(at);
            if (afterCharacter && CharacterAfterBlank(data_, at + kBlank.size())) {
                CopyTo(at);
                out_ += ' ';
                copied_ = at + kBlank.size();
            }
            afterCharacter = false;
            at += kBlank.size();
        } else {
            BeforeText(at);
            afterCharacter = false;
            ++at;
        }
    }
    CopyTo(size);
}

// What the fragment left open, then the block's own end.
void CloseBlock(THtmlBlockState& state, std::string& out)
{
    for (std::size_t k = state.open.size(); k-- > 0;)
        out += state.open[k].closing;
    state.open.clear();
    state.reopen.clear();
    out += kHtmlBlockClosing;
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

// A face as CSS names it (quoted unless it is a single word) or, unquoted, as
// a font element's face attribute does; its characters above ASCII as references.
void AppendFace(std::string& out, std::string_view face, bool css)
{
    const bool word = std::all_of(face.begin(), face.end(),
                                  [](char c) { return IsAsciiAlphanumeric(c) || c == '-'; });
    const bool quoted = css && !word;
    if (quoted)
        out += '\'';
    for (std::size_t at = 0; at < face.size();) {
        const TUtf8Sequence sequence = DecodeUtf8(face, at);
        if (static_cast<unsigned char>(face[at]) < 0x80)
            out += face[at];
        else
            AppendReference(out, sequence.code);
        at += sequence.kind == TUtf8Sequence::TKind::Character ? sequence.length : 1;
    }
    if (quoted)
        out += '\'';
}

}  // namespace

// The size is named because a word processor sets Japanese at its own default
// otherwise, larger than the Latin text beside it, and lang because without it
// one falls back to a proportional face. The block names its text and
// background colour as well: the designed colours are dark and meant for
// white, and an editor with a dark theme would otherwise show them on dark grey.
// The faces and the size stand three times, because each editor's paste
// filter keeps another of them: the block's style, an inline style, or a font
// element (whose faces are unquoted: a word processor keeps the quotes in the
// name).
std::string HtmlBlockOpening(std::string_view leadFace)
{
    std::vector<std::string_view> faces;
    if (std::find(kHtmlBlockFaces.begin(), kHtmlBlockFaces.end(), leadFace) != kHtmlBlockFaces.end())
        faces.push_back(leadFace);
    for (const std::string_view face : kHtmlBlockFaces) {
        if (face != leadFace)
            faces.push_back(face);
    }
    std::string css;
    std::string plain;
    for (const std::string_view face : faces) {
        AppendFace(css, face, true);
        css += ", ";
        AppendFace(plain, face, false);
        plain += ", ";
    }
    css += "monospace";
    plain += "monospace";
    return "<div lang=\"ja\" style=\"font-family: " + css +
           "; font-size: 10pt; color: #000000; background-color: #FFFFFF;\"><span style=\"font-family: " + css +
           "; font-size: 10pt;\"><font face=\"" + plain + "\">";
}

std::string HtmlBlock(std::string_view fragment, std::string_view leadFace)
{
    const std::string opening = HtmlBlockOpening(leadFace);
    std::string block;
    block.reserve(opening.size() + fragment.size() + fragment.size() / 4 + kHtmlBlockClosing.size());
    block += opening;
    THtmlBlockState state;
    TBodyWriter(fragment, true, state, block).Write();
    CloseBlock(state, block);
    return block;
}

// The fragment's last line break, or a piece of a line past the cap, and not
// before its start: nothing the block decides there waits for what follows.
// Before a blank the block decides nothing, and a line without blanks has
// none to decide: such a line is cut before its last tag or entity, so that
// neither is cut.
std::size_t THtmlBlockStream::Cut(std::size_t searchFrom) const
{
    const std::string_view line(line_);
    const std::size_t lineBreak = line.substr(searchFrom).rfind(kLineBreak);
    if (lineBreak != std::string_view::npos && searchFrom + lineBreak > 0) {
        // Other bytes than the converter's may hold it inside a tag.
        const std::size_t before = line.find_last_of("<>", searchFrom + lineBreak - 1);
        if (before == std::string_view::npos || line[before] == '>')
            return searchFrom + lineBreak;
    }
    if (line.size() < kLineCap)
        return 0;
    std::size_t cut = line.rfind(kBlank);
    if (cut == 0 || cut == std::string_view::npos)
        cut = line.find_last_of("<&");
    return cut == 0 || cut == std::string_view::npos ? line.size() : cut;
}

void THtmlBlockStream::Write(std::string_view fragment)
{
    // Only the new bytes and a line break they may finish are searched, not
    // the line held from the last line break on.
    const std::size_t searchFrom = line_.size() - std::min(line_.size(), kLineBreak.size() - 1);
    line_.append(fragment);
    const std::size_t cut = Cut(searchFrom);
    if (cut == 0)
        return;
    Pass(std::string_view(line_).substr(0, cut), false);
    line_.erase(0, cut);
}

void THtmlBlockStream::Finish()
{
    Pass(line_, true);
    line_.clear();
}

void THtmlBlockStream::Pass(std::string_view fragment, bool last)
{
    if (!opened_) {
        out_ += opening_;
        opened_ = true;
    }
    TBodyWriter(fragment, last, state_, out_).Write();
    if (last)
        CloseBlock(state_, out_);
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
        else if (const TUtf8Sequence sequence = DecodeUtf8(title, at);
                 sequence.kind == TUtf8Sequence::TKind::Character) {
            AppendReference(head, sequence.code);
            length = sequence.length;
        } else {
            AppendReference(head, 0xFFFD);
        }
        at += length;
    }
    head += "</title>\r\n</head>\r\n<body>\r\n";
    return head;
}

}  // namespace vintrel
