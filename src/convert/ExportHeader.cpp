#include "convert/ExportHeader.h"

#include <cstddef>

namespace vintrel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the text: its bytes without the line break, and where the next
// line starts.
struct Line {
    std::string_view text;
    std::size_t next;
};

Line LineAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    std::size_t next = end;
    if (next < text.size() && text[next++] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    return {text.substr(at, end - at), next};
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || b >= 0x80;
}

// Reads a line left to right; every step either takes what it names and moves
// on, or fails and leaves the position alone.
class Reader {
public:
    explicit Reader(std::string_view line) : line_(line) {}

    bool AtEnd() const { return at_ == line_.size(); }

    void SkipBlanks()
    {
        while (at_ < line_.size() && IsBlank(line_[at_]))
            ++at_;
    }

    bool Blanks()
    {
        const std::size_t from = at_;
        SkipBlanks();
        return at_ > from;
    }

    // The word in any letter case, and nothing that would make it longer.
    bool Word(std::string_view word)
    {
        const std::size_t from = at_;
        if (Prefix(word) && (AtEnd() || !IsWordByte(line_[at_])))
            return true;
        at_ = from;
        return false;
    }

    // The start of a word, in any letter case; the word may go on.
    bool Prefix(std::string_view prefix)
    {
        if (line_.size() - at_ < prefix.size())
            return false;
        for (std::size_t k = 0; k < prefix.size(); ++k)
            if (Lower(line_[at_ + k]) != Lower(prefix[k]))
                return false;
        at_ += prefix.size();
        return true;
    }

    bool Byte(char c)
    {
        if (at_ == line_.size() || line_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    bool Digits()
    {
        const std::size_t from = at_;
        while (at_ < line_.size() && line_[at_] >= '0' && line_[at_] <= '9')
            ++at_;
        return at_ > from;
    }

    bool Identifier()
    {
        const std::size_t from = at_;
        while (at_ < line_.size() && IsWordByte(line_[at_]))
            ++at_;
        return at_ > from;
    }

    // Nothing but blanks up to the line's end.
    bool Rest()
    {
        SkipBlanks();
        return AtEnd();
    }

private:
    std::string_view line_;
    std::size_t at_ = 0;
};

// "VERSION 1.0 CLASS" (class) or "VERSION 5.00" (form).
enum class Version { None, Class, Form };

Version VersionLine(std::string_view line)
{
    Reader r(line);
    if (!(r.Word("VERSION") && r.Blanks() && r.Digits() && r.Byte('.') && r.Digits()))
        return Version::None;
    if (!r.Blanks())
        return r.AtEnd() ? Version::Form : Version::None;
    if (r.AtEnd())
        return Version::Form;
    return r.Word("CLASS") && r.Rest() ? Version::Class : Version::None;
}

// A class header's "BEGIN", or a form's "Begin {GUID} Name" / "Begin VB.Form Name".
bool BeginLine(std::string_view line, bool named)
{
    Reader r(line);
    r.SkipBlanks();
    if (!r.Word("Begin"))
        return false;
    if (!named)
        return r.Rest();
    return r.Blanks() && !r.AtEnd();
}

// Inside the block, every Begin opens a nested one (a form's controls).
bool OpensBlock(std::string_view line)
{
    Reader r(line);
    r.SkipBlanks();
    return r.Word("Begin");
}

bool EndLine(std::string_view line)
{
    Reader r(line);
    r.SkipBlanks();
    return r.Word("End") && r.Rest();
}

// The controls a form uses are named between its VERSION line and its block.
bool ObjectLine(std::string_view line)
{
    Reader r(line);
    if (!r.Word("Object"))
        return false;
    r.SkipBlanks();
    return r.Byte('=');
}

bool ModuleAttributeLine(std::string_view line)
{
    Reader r(line);
    return r.Word("Attribute") && r.Blanks() && r.Prefix("VB_");
}

bool NameAttributeLine(std::string_view line)
{
    Reader r(line);
    if (!(r.Word("Attribute") && r.Blanks() && r.Word("VB_Name")))
        return false;
    r.SkipBlanks();
    return r.Byte('=');
}

bool MemberAttributeLine(std::string_view line)
{
    Reader r(line);
    r.SkipBlanks();
    return r.Word("Attribute") && r.Blanks() && r.Identifier() && r.Byte('.') && r.Prefix("VB_");
}

// Continued lines (a blank and "_" at the end) belong to the statement before:
// such a line starts no statement of its own.
bool Continues(std::string_view line)
{
    return line.size() >= 2 && line.back() == '_' && IsBlank(line[line.size() - 2]);
}

// Where the code starts after the header's block, or npos when the text does
// not begin with a complete header block.
std::size_t AfterBlock(std::string_view text, std::size_t at)
{
    Line line = LineAt(text, at);
    const Version version = VersionLine(line.text);
    if (version == Version::None)
        return std::string_view::npos;
    at = line.next;
    line = LineAt(text, at);
    if (version == Version::Form)
        while (at < text.size() && ObjectLine(line.text)) {
            at = line.next;
            line = LineAt(text, at);
        }
    if (at == text.size() || !BeginLine(line.text, version == Version::Form))
        return std::string_view::npos;
    std::size_t depth = 0;
    while (at < text.size()) {
        line = LineAt(text, at);
        at = line.next;
        if (OpensBlock(line.text))
            ++depth;
        else if (EndLine(line.text) && --depth == 0)
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string StripExportHeader(std::string_view text)
{
    std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::size_t at = AfterBlock(text, start);
    if (at == std::string_view::npos) {
        if (!NameAttributeLine(LineAt(text, start).text))
            return std::string(text);
        at = start;
    }
    for (Line line = LineAt(text, at); at < text.size() && ModuleAttributeLine(line.text); line = LineAt(text, at))
        at = line.next;

    std::string out(text.substr(0, start));
    out.reserve(text.size());
    bool continued = false;
    while (at < text.size()) {
        const Line line = LineAt(text, at);
        if (continued || !MemberAttributeLine(line.text))
            out.append(text.substr(at, line.next - at));
        continued = Continues(line.text);
        at = line.next;
    }
    return out;
}

}  // namespace vintrel
