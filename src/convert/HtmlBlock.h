#pragma once
// The fragment as a rich client should take it: one block that names a
// monospace face able to set Japanese in exactly two columns, its size and its
// colours, so that the code lines up and stays readable in a proportional,
// dark-themed or narrow editor alike. Toolkit-free, so that the clipboard's
// HTML, the preview and the filter are the same bytes but for the face the
// window names first.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/HtmlConverter.h"

namespace vintrel {

// The faces the block names, in UTF-8 and in their order; the generic
// monospace follows them. A word processor takes only the first of them, and
// for one it lacks stands in a face of its own choosing, proportional as often
// as not: whoever knows which of them the paste will find may name that first.
extern const std::array<std::string_view, 5> kHtmlBlockFaces;

// What the block adds around the fragment. Pure ASCII (a Japanese face name is
// written as character references), so the block is as valid in Shift-JIS as
// in UTF-8. leadFace, one of kHtmlBlockFaces, comes first and the other faces
// follow in their order; empty, or any other name, leaves the list as it is.
std::string HtmlBlockOpening(std::string_view leadFace = {});
// The opening's own closing; the elements of the fragment still open at its
// end are closed before it.
extern const std::string_view kHtmlBlockClosing;

// The fragment inside the block, in the form the editors' paste filters keep:
// - Each colour "<font color=...>" also carries its colour as a span inside it.
// - "<b>" and "<font>" end tags that cross each other are nested as a browser
//   would nest them, and one that closes nothing goes, so that none can close
//   the block's own elements.
// - The raw line breaks after a "<br>" go, and so does a "<br>" that only raw
//   line breaks follow to the fragment's end.
// - A single "&nbsp;" between two characters that are not blanks, on the same
//   line, becomes a plain space, so that a long line can wrap between its
//   words; runs of blanks, blanks at a line's start or end (before "<br>") and
//   blanks next to raw white space stay "&nbsp;". Tags other than <br> lie
//   between characters without separating them.
// Any bytes are accepted; only ASCII bytes are looked at. leadFace as for
// HtmlBlockOpening.
std::string HtmlBlock(std::string_view fragment, std::string_view leadFace = {});

// An element of the fragment that stands open in the block: the bytes that
// open it there and those that close it.
struct THtmlBlockElement {
    bool bold;
    std::string opening;
    std::string_view closing;
};

// Where the block's body stands between two pieces of the fragment.
struct THtmlBlockState {
    // Whether the last thing on the line, tags aside, was a character.
    bool afterCharacter = false;
    // Outermost first.
    std::vector<THtmlBlockElement> open;
    // Closed by an end tag of an element outside them; opened again before
    // the next text, as a browser does.
    std::vector<THtmlBlockElement> reopen;
};

// The block for a fragment that comes in pieces: any split gives the same bytes
// as HtmlBlock of the whole (for the converter's fragment also past the cap). It holds
// the fragment from its last line break on, so that the block is written a
// line at a time and the fragment's last line break, which goes, is known at
// Finish; a line longer than kLineCap goes on in pieces. The opening goes to
// the sink with the first line or, for an empty fragment, at Finish.
class THtmlBlockStream final : public TFragmentSink {
public:
    // The cut past it gives the same bytes, so it only bounds what is held.
    static constexpr std::size_t kLineCap = std::size_t{1} << 16;

    explicit THtmlBlockStream(TFragmentSink& sink, std::string_view leadFace = {})
        : sink_(sink), opening_(HtmlBlockOpening(leadFace))
    {
    }

    void Write(std::string_view fragment) override;
    // Writes the last line and the closing.
    void Finish();

private:
    std::size_t Cut(std::size_t searchFrom) const;
    void Pass(std::string_view lines, bool last);

    TFragmentSink& sink_;
    std::string opening_;
    bool opened_ = false;
    THtmlBlockState state_;
    std::string line_;  // the fragment from its last line break on
    std::string out_;
};

// A whole page around the block. The charset is named in the head, which
// stays ASCII like the block's own bytes: the title (a file name, any bytes)
// has its UTF-8 characters as character references and any other byte above
// ASCII as U+FFFD.
std::string HtmlPageHead(std::string_view charset, std::string_view title);
extern const std::string_view kHtmlPageTail;

}  // namespace vintrel
