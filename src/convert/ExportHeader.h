#pragma once
// A module exported from the code editor starts with lines the code window never
// shows: the class or form header and the module's attributes. Toolkit-free, so
// that the file command, the clipboard command and the filter remove the same
// lines.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace vintrel {

// The removal for a text that comes in whole lines (ConversionPipeline.h): a
// CR at a piece's end has no LF at the next one's start; a line longer than
// the pipeline's cap may come in pieces.
// A header is a "VERSION n.nn CLASS" line and its BEGIN ... END block, or a
// "VERSION n.nn" line and a form's Begin ... End block (nested blocks
// included), then the run of "Attribute VB_..." lines; a text may also begin
// with that run directly at "Attribute VB_Name = ". Once a header is found,
// the member attribute lines ("Attribute Name.VB_...") further down go too,
// and a byte-order mark before the header with it. A text that does not
// begin with a header passes unchanged. Line breaks of any form stay as they
// are. Only the header is held until it is complete; after it, one line's
// first bytes at most.
class TExportHeaderStripper {
public:
    // A header's block longer than this is taken for none.
    static constexpr std::size_t kLongestHeader = std::size_t{1} << 20;

    // The encoding tells a Shift-JIS character in a member's name, whose
    // second byte may be an ASCII byte, from the bytes around it.
    explicit TExportHeaderStripper(TTextEncoding encoding);

    // Before the first byte that is not ASCII, which is what it changes.
    void SetEncoding(TTextEncoding encoding) { shiftJis_ = encoding == TTextEncoding::ShiftJis; }

    // Appends to out what the text so far leaves.
    void Feed(std::string_view chunk, std::string& out);
    // The text's end.
    void Finish(std::string& out);

private:
    enum class Phase { Start, AfterVersion, Block, AttributeRun, Members, PassThrough };
    enum class Destination { Out, Held, Dropped };

    // How much of a line after the header is looked at.
    static constexpr std::size_t kLineHead = 4096;

    void Route(Destination to, std::string_view bytes, std::string& out);
    void Refute(std::string& out);
    void AddToLine(std::string_view bytes, std::string& out);
    void FinishLine(std::string_view lineBreak, std::string& out);
    Destination Decide(std::string_view line, std::string& out);

    bool shiftJis_;
    Phase phase_ = Phase::Start;
    bool form_ = false;
    std::size_t depth_ = 0;
    std::string held_;  // the header so far, until it is complete or refuted
    std::string line_;  // the line so far, until its fate is known
    bool lineDecided_ = false;
    Destination lineTo_ = Destination::Out;
    bool continued_ = false;  // the line before ended in " _"
    char last_ = '\0';
    char beforeLast_ = '\0';
};

// The whole text at once.
std::string StripExportHeader(std::string_view text, TTextEncoding encoding = TTextEncoding::Utf8);

}  // namespace vintrel
