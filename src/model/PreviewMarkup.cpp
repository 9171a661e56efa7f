#include "model/PreviewMarkup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "convert/HtmlBlock.h"
#include "convert/Utf8.h"

namespace vintrel {

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Case-blind, as a browser reads tags.
std::size_t LastLineEnd(std::string_view html)
{
    for (std::size_t at = html.size(); at >= 4; --at) {
        const std::string_view tag = html.substr(at - 4, 4);
        if (tag[0] == '<' && (tag[1] | 0x20) == 'b' && (tag[2] | 0x20) == 'r' && tag[3] == '>')
            return at;
    }
    return std::string_view::npos;
}

// The white space HTML collapses; a no-break space is none.
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A colour as 0xRRGGBB: #RGB, #RRGGBB or one of the sixteen named ones.
std::optional<std::uint32_t> ReadColour(std::string_view text)
{
    static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
        {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
        {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
        {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
        {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF}};
    text = Trimmed(text);
    if (text.starts_with('#') && (text.size() == 4 || text.size() == 7)) {
        std::uint32_t colour = 0;
        for (const char c : text.substr(1)) {
            const int digit = HexValue(c);
            if (digit < 0)
                return std::nullopt;
            colour = colour << 4 | static_cast<std::uint32_t>(digit);
            if (text.size() == 4)
                colour = colour << 4 | static_cast<std::uint32_t>(digit);
        }
        return colour;
    }
    const std::string name = Lowered(text);
    for (const auto& [known, colour] : kNamed) {
        if (name == known)
            return colour;
    }
    return std::nullopt;
}

// How a run of text looks, and what an element sets in the look of the text
// inside it; unset colours are the block's, or those around it.
struct TFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<std::uint32_t> colour;
    std::optional<std::uint32_t> background;

    bool operator==(const TFormat&) const = default;

    // This format of an element's inside, around it the format outside.
    TFormat Inside(const TFormat& outside) const
    {
        TFormat format = *this;
        format.bold = bold || outside.bold;
        format.italic = italic || outside.italic;
        format.underline = underline || outside.underline;
        format.strike = strike || outside.strike;
        format.colour = colour ? colour : outside.colour;
        format.background = background ? background : outside.background;
        return format;
    }
};

enum class TEffect { None, Bold, Italic, Underline, Strike };
enum class TAttributes { None, Font, Style };

struct TKnownElement {
    std::string_view name;
    TEffect effect = TEffect::None;
    TAttributes attributes = TAttributes::None;
    bool block = false;
    bool lineBreak = false;
};

// <code> changes nothing: the block's face is a monospace one already, and the
// generic one a browser takes for code may set Japanese in another width.
const TKnownElement kKnownElements[] = {
    {"br", TEffect::None, TAttributes::None, false, true},
    {"b", TEffect::Bold},
    {"strong", TEffect::Bold},
    {"i", TEffect::Italic},
    {"em", TEffect::Italic},
    {"u", TEffect::Underline},
    {"s", TEffect::Strike},
    {"code", TEffect::None},
    {"font", TEffect::None, TAttributes::Font},
    {"span", TEffect::None, TAttributes::Style},
    {"div", TEffect::None, TAttributes::Style, true},
};

const TKnownElement* FindElement(std::string_view name)
{
    for (const TKnownElement& element : kKnownElements) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

struct TAttribute {
    std::string name;  // in lower case
    std::string_view value;
};

struct TTag {
    std::string name;  // in lower case
    bool closing = false;
    std::vector<TAttribute> attributes;
    std::size_t end = 0;  // just past its '>'
};

// The tag that starts at html[at], a '<', as HTML spells one: the name right
// after the '<' or "</", starting with a letter; attributes after white space,
// their values quoted or not; an end tag without attributes. Anything else
// starts no tag.
std::optional<TTag> ReadTag(std::string_view html, std::size_t at)
{
    TTag tag;
    std::size_t k = at + 1;
    const auto more = [&] { return k < html.size(); };
    tag.closing = more() && html[k] == '/';
    if (tag.closing)
        ++k;
    if (!more() || !IsLetter(html[k]))
        return std::nullopt;
    for (; more() && (IsLetter(html[k]) || IsDigit(html[k])); ++k)
        tag.name += Lower(html[k]);
    for (;;) {
        const std::size_t blanks = k;
        while (more() && IsWhiteSpace(html[k]))
            ++k;
        if (!more())
            return std::nullopt;
        if (html[k] == '>' || (!tag.closing && html.substr(k, 2) == "/>")) {
            tag.end = html.find('>', k) + 1;
            return tag;
        }
        if (tag.closing || k == blanks || !IsLetter(html[k]))
            return std::nullopt;
        TAttribute attribute;
        for (; more() && (IsLetter(html[k]) || IsDigit(html[k]) || html[k] == '-'); ++k)
            attribute.name += Lower(html[k]);
        std::size_t equals = k;
        while (equals < html.size() && IsWhiteSpace(html[equals]))
            ++equals;
        if (equals < html.size() && html[equals] == '=') {
            k = equals + 1;
            while (more() && IsWhiteSpace(html[k]))
                ++k;
            if (!more())
                return std::nullopt;
            const char quote = html[k];
            if (quote == '"' || quote == '\'') {
                const std::size_t close = html.find(quote, k + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                attribute.value = html.substr(k + 1, close - k - 1);
                k = close + 1;
            } else {
                const std::size_t from = k;
                while (more() && !IsWhiteSpace(html[k]) &&
                       std::string_view("\"'<>=`").find(html[k]) == std::string_view::npos)
                    ++k;
                if (k == from)
                    return std::nullopt;
                attribute.value = html.substr(from, k - from);
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

// The declarations of a style attribute that take effect; the others, faces
// and sizes among them, are left out.
void ReadStyle(std::string_view style, TFormat& change)
{
    while (!style.empty()) {
        const std::size_t end = std::min(style.find(';'), style.size());
        const std::string_view declaration = style.substr(0, end);
        style.remove_prefix(std::min(end + 1, style.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string property = Lowered(Trimmed(declaration.substr(0, colon)));
        const std::optional<std::uint32_t> colour = ReadColour(declaration.substr(colon + 1));
        if (property == "color" && colour)
            change.colour = colour;
        else if (property == "background-color" && colour)
            change.background = colour;
    }
}

// What tag's attributes set, or nothing where the element does not take one of them.
std::optional<TFormat> ReadAttributes(const TKnownElement& element, const TTag& tag)
{
    TFormat change;
    change.bold = element.effect == TEffect::Bold;
    change.italic = element.effect == TEffect::Italic;
    change.underline = element.effect == TEffect::Underline;
    change.strike = element.effect == TEffect::Strike;
    for (const TAttribute& attribute : tag.attributes) {
        if (element.attributes == TAttributes::Font && attribute.name == "color") {
            if (const std::optional<std::uint32_t> colour = ReadColour(attribute.value))
                change.colour = colour;
        } else if (element.attributes == TAttributes::Font && attribute.name == "face") {
            // The block's face holds.
        } else if (element.attributes == TAttributes::Style && attribute.name == "style") {
            ReadStyle(attribute.value, change);
        } else if (element.attributes == TAttributes::Style && attribute.name == "lang") {
            // Nothing to show.
        } else {
            return std::nullopt;
        }
    }
    return change;
}

// The character that the reference at html[at], a '&', stands for, and its
// length; nothing where none starts there.
std::optional<std::pair<std::uint32_t, std::size_t>> ReadReference(std::string_view html, std::size_t at)
{
    static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
        {"nbsp", 0xA0}, {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'},
        {"apos", '\''}, {"LT", '<'}, {"GT", '>'}, {"AMP", '&'}, {"QUOT", '"'}};
    // Looked for only as far as the longest reference read reaches, so that a
    // text of ampersands takes time in proportion to its length.
    const std::size_t semicolon = html.substr(0, at + 12).find(';', at + 1);
    if (semicolon == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = html.substr(at + 1, semicolon - at - 1);
    const std::size_t length = semicolon + 1 - at;
    if (name.starts_with('#')) {
        const bool hex = name.size() > 1 && (name[1] | 0x20) == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        std::uint32_t code = 0;
        for (const char c : digits) {
            const int digit = hex ? HexValue(c) : (IsDigit(c) ? c - '0' : -1);
            if (digit < 0)
                return std::nullopt;
            code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
        }
        return std::pair{code, length};
    }
    for (const auto& [known, code] : kNamed) {
        if (name == known)
            return std::pair{code, length};
    }
    return std::nullopt;
}

// Control characters, surrogates and what lies beyond Unicode show as U+FFFD.
std::uint32_t Shown(std::uint32_t code)
{
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const bool noCharacter = (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
    return control || noCharacter ? 0xFFFD : code;
}

void AppendColour(std::string& out, std::uint32_t colour)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(colour >> shift) & 0xF];
}

// Writes the lines of the text, each as runs of one format, and lays out
// lines and blanks as a browser does: raw white space is one blank between
// characters of a line; a <br> ends a line, empty or not; a block's start or
// end ends a line only where it has something, so the empty line a <br>
// leaves open at the end of a block is never shown.
class TMarkupWriter {
public:
    explicit TMarkupWriter(std::string& out) : out_(out) {}

    void Character(std::uint32_t code, const TFormat& format)
    {
        if (breaks_ > 0) {
            CloseRun();
            for (; breaks_ > 0; --breaks_)
                out_ += "<br>";
        }
        if (blank_) {
            Put(' ', *blank_);
            blank_.reset();
        }
        Put(code, format);
        lineHasText_ = true;
    }

    void Blank(const TFormat& format)
    {
        if (lineHasText_ && !blank_)
            blank_ = format;
    }

    void LineBreak()
    {
        blank_.reset();
        ++breaks_;
        lineHasText_ = false;
    }

    void BlockBoundary()
    {
        blank_.reset();
        if (lineHasText_)
            ++breaks_;
        lineHasText_ = false;
    }

    // The last break started a line that the end of the block leaves empty.
    void Finish()
    {
        CloseRun();
        for (; breaks_ > 1; --breaks_)
            out_ += "<br>";
    }

private:
    void Put(std::uint32_t code, const TFormat& format)
    {
        if (!run_ || *run_ != format) {
            CloseRun();
            OpenRun(format);
        }
        switch (code) {
        case '<':
            out_ += "&lt;";
            break;
        case '>':
            out_ += "&gt;";
            break;
        case '&':
            out_ += "&amp;";
            break;
        case 0xA0:
            out_ += "&nbsp;";
            break;
        default:
            AppendUtf8(out_, code);
        }
    }

    void OpenRun(const TFormat& format)
    {
        run_ = format;
        if (format == TFormat())
            return;
        std::vector<std::string> parts;
        if (format.bold)
            parts.emplace_back("font-weight: bold");
        if (format.italic)
            parts.emplace_back("font-style: italic");
        if (format.underline || format.strike) {
            parts.emplace_back("text-decoration:");
            if (format.underline)
                parts.back() += " underline";
            if (format.strike)
                parts.back() += " line-through";
        }
        for (const auto& [name, colour] :
             {std::pair{"color: ", format.colour}, std::pair{"background-color: ", format.background}}) {
            if (colour) {
                parts.emplace_back(name);
                AppendColour(parts.back(), *colour);
            }
        }
        out_ += "<span style=\"";
        for (std::size_t k = 0; k < parts.size(); ++k)
            out_ += (k == 0 ? "" : "; ") + parts[k];
        out_ += "\">";
    }

    void CloseRun()
    {
        if (run_ && *run_ != TFormat())
            out_ += "</span>";
        run_.reset();
    }

    std::string& out_;
    std::optional<TFormat> run_;    // the format of the run being written
    std::optional<TFormat> blank_;  // a blank waiting for the next character
    std::size_t breaks_ = 0;        // line breaks waiting for it
    bool lineHasText_ = false;
};

struct TOpenElement {
    const TKnownElement* element;
    TFormat change;
    TFormat format;  // of the text inside it
};

// The elements open at a point of the text, innermost last, and what they
// make of the text's format.
class TOpenElements {
public:
    TFormat Format() const { return open_.empty() ? TFormat() : open_.back().format; }

    // False where the nesting would pass its bound.
    bool Open(const TKnownElement& element, const TFormat& change)
    {
        if (open_.size() >= kPreviewNesting)
            return false;
        open_.push_back({&element, change, change.Inside(Format())});
        return true;
    }

    // Closes the innermost element of its kind. An inline element takes the
    // inline elements opened inside it along and opens them again after it,
    // as a browser does with <b><i>x</b>y</i>; it never ends one outside the
    // block it lies in, nor does an end tag without its start. Whether a
    // block ended.
    bool Close(const TKnownElement& element)
    {
        std::size_t at = open_.size();
        while (at > 0 && open_[at - 1].element != &element && (element.block || !open_[at - 1].element->block))
            --at;
        if (at == 0 || open_[at - 1].element != &element)
            return false;
        std::vector<TOpenElement> inside(open_.begin() + static_cast<std::ptrdiff_t>(at), open_.end());
        open_.resize(at - 1);
        if (element.block)
            return true;
        for (const TOpenElement& again : inside)
            Open(*again.element, again.change);
        return false;
    }

private:
    std::vector<TOpenElement> open_;
};

// The code block's faces, as its lead face puts them.
std::string FaceList(std::string_view leadFace)
{
    std::vector<std::string_view> faces(kHtmlBlockFaces.begin(), kHtmlBlockFaces.end());
    const auto lead = std::find(faces.begin(), faces.end(), leadFace);
    if (lead != faces.end())
        std::rotate(faces.begin(), lead, lead + 1);
    std::string list;
    for (const std::string_view face : faces) {
        list += '\'';
        list += face;
        list += "', ";
    }
    return list + "monospace";
}

}  // namespace

std::size_t PreviewCut(std::string_view html, std::size_t limit)
{
    if (html.size() <= limit)
        return html.size();
    const std::string_view head = html.substr(0, limit);
    if (const std::size_t br = LastLineEnd(head); br != std::string_view::npos)
        return br;
    if (const std::size_t lf = head.rfind('\n'); lf != std::string_view::npos)
        return lf + 1;
    std::size_t cut = limit;
    while (cut > 0 && IsContinuationByte(html[cut]))
        --cut;
    return cut;
}

// The block sets every property of the text, so that nothing of the view's
// own font (an italic output font, say) shows through; its size is the code
// block's. Its blanks are those a browser shows already: kept as they are,
// Qt does not collapse the blanks beyond ASCII that it counts as white space
// (an ideographic space among them) and a browser does not.
std::string PreviewMarkup(std::string_view html, std::string_view leadFace)
{
    std::string out = "<div style=\"font-family: " + FaceList(leadFace) +
                      "; font-size: 10pt; font-weight: normal; font-style: normal; text-decoration: none; "
                      "color: #000000; background-color: #FFFFFF; white-space: pre-wrap\">";
    out.reserve(out.size() + html.size() * 2);
    TMarkupWriter writer(out);
    TOpenElements open;
    for (std::size_t at = 0; at < html.size();) {
        const char c = html[at];
        if (c == '<') {
            const std::optional<TTag> tag = ReadTag(html, at);
            const TKnownElement* element = tag ? FindElement(tag->name) : nullptr;
            if (element != nullptr && tag->closing) {
                // An end tag of a known element that is not open changes nothing.
                if (!element->lineBreak && open.Close(*element))
                    writer.BlockBoundary();
                at = tag->end;
                continue;
            }
            const std::optional<TFormat> change = element != nullptr ? ReadAttributes(*element, *tag)
                                                                     : std::nullopt;
            if (change && element->lineBreak) {
                writer.LineBreak();
                at = tag->end;
                continue;
            }
            if (change && open.Open(*element, *change)) {
                if (element->block)
                    writer.BlockBoundary();
                at = tag->end;
                continue;
            }
            writer.Character('<', open.Format());
            ++at;
        } else if (c == '&') {
            const auto reference = ReadReference(html, at);
            if (!reference) {
                writer.Character('&', open.Format());
                ++at;
                continue;
            }
            const auto [code, length] = *reference;
            if (code < 0x80 && IsWhiteSpace(static_cast<char>(code)))
                writer.Blank(open.Format());
            else
                writer.Character(Shown(code), open.Format());
            at += length;
        } else if (IsWhiteSpace(c)) {
            writer.Blank(open.Format());
            ++at;
        } else {
            // Bytes that are no UTF-8 show as one U+FFFD each.
            const TUtf8Sequence sequence = DecodeUtf8(html, at);
            const bool whole = sequence.kind == TUtf8Sequence::TKind::Character;
            writer.Character(Shown(sequence.code), open.Format());
            at += whole ? sequence.length : 1;
        }
    }
    writer.Finish();
    out += "</div>";
    return out;
}

}  // namespace vintrel
