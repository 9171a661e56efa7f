/*
 * Removes an exported module's header from text fed in pieces, with a phase machine that judges
 * one line at a time. Feed splits at line breaks, AddToLine gathers the line, Decide names its
 * destination and moves the phase, and Route sends the line and its break there. Lines of an
 * unconfirmed header wait in held_: the block's closing End discards them, while a line that does
 * not fit makes Refute release them unchanged and pass the rest through. Finish must follow the
 * last Feed, or an undecided last line and a held header would be lost.
 */
#include "convert/ExportHeader.h"

#include <cstddef>
#include <utility>

#include "convert/Utf8.h"
#include "convert/VbaKeywords.h"

namespace vintrel {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    // Changes ASCII letters only, whatever the locale, so the bytes of Japanese characters compare
    // as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLeadByte(char c)
{
    return IsShiftJisLeadByte(static_cast<unsigned char>(c));
}

bool IsWordByte(char c)
{
    return IsVbaNameByte(static_cast<unsigned char>(c));
}

// Reads a line left to right; every step either takes what it names and moves
// on, or fails and leaves the position alone.
class Reader {
public:
    explicit Reader(std::string_view line, bool shiftJis = false) : line_(line), shiftJis_(shiftJis) {}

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
        // Prefix has moved on by the time the next byte is looked at, so a failure must go back.
        // Word("End") on "EndIf" takes three bytes, meets the "I" and returns to where it began.
        const std::size_t from = at_;
        if (Prefix(word) && (AtEnd() || !IsWordByte(line_[at_])))
            return true;
        at_ = from;
        return false;
    }

    // The start of a word, in any letter case; the word may go on.
    bool Prefix(std::string_view prefix)
    {
        // No step moves at_ past the line's end, so the subtraction cannot wrap.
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

    // In Shift-JIS a character's second byte may be '@', '[', '\\' or another
    // ASCII byte that is no word byte: it goes with its first.
    bool Identifier()
    {
        const std::size_t from = at_;
        // The double step needs a second byte to be there; a lead byte cut off at the line's end
        // counts as one, which keeps at_ within the line. The pair 83 5C is taken whole, though 5C
        // alone is a backslash and would end the name.
        while (at_ < line_.size() && IsWordByte(line_[at_]))
            at_ += shiftJis_ && IsLeadByte(line_[at_]) && at_ + 1 < line_.size() ? 2 : 1;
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
    bool shiftJis_;
    std::size_t at_ = 0;
};

// "VERSION 1.0 CLASS" (class) or "VERSION 5.00" (form).
enum class Version { None, Class, Form };

Version VersionLine(std::string_view line)
{
    Reader r(line);
    // The word must open the line, as no blanks are skipped before it. The digits are not compared
    // with any version: the word CLASS alone tells a class from a form, and "VERSION 5.00x" is
    // neither.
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
    // Only the presence of something after Begin is checked, not its form.
    return r.Blanks() && !r.AtEnd();
}

// Inside the block, every Begin opens a nested one (a form's controls).
bool OpensBlock(std::string_view line)
{
    Reader r(line);
    r.SkipBlanks();
    // Word rejects "BeginProperty", and EndLine likewise rejects "EndProperty", so such pairs
    // leave the depth untouched.
    return r.Word("Begin");
}

bool EndLine(std::string_view line)
{
    Reader r(line);
    r.SkipBlanks();
    // Rest keeps "End Sub" and the like from closing a block.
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
    // Prefix rather than Word, since the name goes on after "VB_", as in "VB_Exposed".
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

bool MemberAttributeLine(std::string_view line, bool shiftJis)
{
    Reader r(line, shiftJis);
    r.SkipBlanks();
    // Unlike the module's attributes, these may be indented. The dot after the name tells the two
    // kinds apart: "VB_Name = " has none and fails here.
    return r.Word("Attribute") && r.Blanks() && r.Identifier() && r.Byte('.') && r.Prefix("VB_");
}

}  // namespace

TExportHeaderStripper::TExportHeaderStripper(TTextEncoding encoding)
    : shiftJis_(encoding == TTextEncoding::ShiftJis)
{
}

void TExportHeaderStripper::Feed(std::string_view chunk, std::string& out)
{
    std::size_t i = 0;
    while (i < chunk.size()) {
        // Tested again for each line, because a line in the middle of a chunk can refute the
        // header; what remains is then copied in one go.
        if (phase_ == Phase::PassThrough) {
            out.append(chunk.substr(i));
            return;
        }
        const std::size_t end = chunk.find_first_of("\r\n", i);
        AddToLine(chunk.substr(i, (end == std::string_view::npos ? chunk.size() : end) - i), out);
        if (end == std::string_view::npos)
            return;
        // CR LF must count as one break. Taken apart, the LF would end an empty line of its own,
        // and an empty line right after VERSION refutes the header.
        const bool crLf = chunk[end] == '\r' && end + 1 < chunk.size() && chunk[end + 1] == '\n';
        const std::string_view lineBreak = chunk.substr(end, crLf ? 2 : 1);
        FinishLine(lineBreak, out);
        i = end + lineBreak.size();
    }
}

void TExportHeaderStripper::Finish(std::string& out)
{
    // The last line has no break to end it. It is judged before the test below, so that a final
    // "END" can still complete the block, and a line that belongs to an incomplete header joins
    // held_ before that is released.
    if (!line_.empty() && !lineDecided_)
        FinishLine({}, out);
    if (phase_ == Phase::AfterVersion || phase_ == Phase::Block)
        Refute(out);
}

void TExportHeaderStripper::Route(Destination to, std::string_view bytes, std::string& out)
{
    // Dropped bytes match neither branch and vanish.
    if (to == Destination::Out)
        out.append(bytes);
    else if (to == Destination::Held)
        held_.append(bytes);
}

void TExportHeaderStripper::Refute(std::string& out)
{
    // The held lines precede the current one in the text, so callers must refute before they write
    // the current line to out.
    out.append(held_);
    held_.clear();
    held_.shrink_to_fit();
    phase_ = Phase::PassThrough;
}

void TExportHeaderStripper::AddToLine(std::string_view bytes, std::string& out)
{
    if (bytes.empty())
        return;
    // Taken before last_ is overwritten: when " " and "_" come in separate pieces, the old last_
    // becomes the byte before the underscore.
    beforeLast_ = bytes.size() >= 2 ? bytes[bytes.size() - 2] : last_;
    last_ = bytes.back();
    if (lineDecided_) {
        Route(lineTo_, bytes, out);
        return;
    }
    line_.append(bytes);
    const bool inHeader = phase_ == Phase::Start || phase_ == Phase::AfterVersion || phase_ == Phase::Block;
    // The limit covers a long first line too, so input without line breaks is not gathered without
    // bound. The unfinished line joins held_ first, to come out in order.
    if (inHeader && held_.size() + line_.size() > kLongestHeader) {
        held_.append(line_);
        line_.clear();
        Refute(out);
    } else if (!inHeader && line_.size() >= kLineHead) {
        // Whether a line is a member attribute is plain from its first bytes;
        // the rest of a long one is handed on as it comes.
        lineTo_ = Decide(line_, out);
        Route(lineTo_, line_, out);
        line_.clear();
        // Decide may change the phase, so it must run once per line; this flag makes later pieces
        // and FinishLine reuse lineTo_.
        lineDecided_ = true;
    }
}

void TExportHeaderStripper::FinishLine(std::string_view lineBreak, std::string& out)
{
    // Reached when AddToLine refuted the header within this very line: its bytes are already out
    // and only the break is still owed.
    if (phase_ == Phase::PassThrough) {
        out.append(line_);
        out.append(lineBreak);
    } else {
        if (!lineDecided_) {
            lineTo_ = Decide(line_, out);
            Route(lineTo_, line_, out);
        }
        // The break shares its line's fate, so a dropped line leaves no empty one behind.
        Route(lineTo_, lineBreak, out);
        // Tested after Decide, so the line that ends the attribute run counts as well. The break
        // never went through AddToLine, so last_ is the line's own last byte.
        if (phase_ == Phase::Members)
            continued_ = last_ == '_' && IsBlank(beforeLast_);
    }
    line_.clear();
    lineDecided_ = false;
    last_ = beforeLast_ = '\0';
}

TExportHeaderStripper::Destination TExportHeaderStripper::Decide(std::string_view line, std::string& out)
{
    switch (phase_) {
    case Phase::Start: {
        // The mark is skipped for the tests only; the line that is routed still contains it.
        const std::string_view code = line.starts_with(kUtf8ByteOrderMark) ? line.substr(kUtf8ByteOrderMark.size())
                                                                           : line;
        const Version version = VersionLine(code);
        if (version != Version::None) {
            form_ = version == Version::Form;
            phase_ = Phase::AfterVersion;
            return Destination::Held;
        }
        if (NameAttributeLine(code)) {
            phase_ = Phase::AttributeRun;
            return Destination::Dropped;
        }
        Refute(out);
        return Destination::Out;
    }
    case Phase::AfterVersion:
        if (form_ && ObjectLine(line))
            return Destination::Held;
        if (!BeginLine(line, form_)) {
            Refute(out);
            return Destination::Out;
        }
        // The outer Begin counts as 1: a form with one control goes 1, 2, then back to 1 at the
        // control's End and 0 at its own, which completes the block.
        depth_ = 1;
        phase_ = Phase::Block;
        return Destination::Held;
    case Phase::Block:
        if (OpensBlock(line)) {
            // The depth falls only on an End line, since the test before "&&" guards the
            // decrement.
            ++depth_;
        } else if (EndLine(line) && --depth_ == 0) {
            held_.clear();
            held_.shrink_to_fit();
            phase_ = Phase::AttributeRun;
            return Destination::Dropped;
        }
        return Destination::Held;
    case Phase::AttributeRun:
        if (ModuleAttributeLine(line))
            return Destination::Dropped;
        // The run does not resume: a later "Attribute VB_" line stays in the text. The line that
        // ends the run may itself be a member attribute, hence the fall through.
        phase_ = Phase::Members;
        [[fallthrough]];
    case Phase::Members:
        // A line that continues the one before is part of that statement and stays, even if it
        // reads like an attribute.
        return !continued_ && MemberAttributeLine(line, shiftJis_) ? Destination::Dropped : Destination::Out;
    case Phase::PassThrough:
        break;
    }
    return Destination::Out;
}

std::string StripExportHeader(std::string_view text, TTextEncoding encoding)
{
    std::string out;
    // Removal never lengthens the text, so this one allocation is enough for out.
    out.reserve(text.size());
    TExportHeaderStripper stripper(encoding);
    stripper.Feed(text, out);
    stripper.Finish(out);
    return out;
}

}  // namespace vintrel
