#pragma once
// The fragment as a rich client should take it: one block that names a
// monospace face able to set Japanese in exactly two columns, its size and its
// colours, so that the code lines up and stays readable in a proportional,
// dark-themed or narrow editor alike. Toolkit-free, so that the clipboard's
// HTML, the preview and the filter are the same bytes but for the face the
// window names first.

#include <array>
#include <string>
#include <string_view>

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
extern const std::string_view kHtmlBlockClosing;

// The fragment inside the block. Inside it, a single "&nbsp;" between two
// characters that are not blanks, on the same line, becomes a plain space, so
// that a long line can wrap between its words; runs of blanks, blanks at a
// line's start or end (before "<br>") and blanks next to raw white space stay
// "&nbsp;". Tags other than <br> lie between characters without separating
// them. Any bytes are accepted; only ASCII bytes are looked at. leadFace as
// for HtmlBlockOpening.
std::string HtmlBlock(std::string_view fragment, std::string_view leadFace = {});

// The block for a fragment that comes in pieces: any split gives the same
// bytes as HtmlBlock of the whole. The opening goes to the sink with the first
// piece or, for an empty fragment, at Finish.
class THtmlBlockStream final : public TFragmentSink {
public:
    explicit THtmlBlockStream(TFragmentSink& sink, std::string_view leadFace = {})
        : sink_(sink), opening_(HtmlBlockOpening(leadFace))
    {
    }

    void Write(std::string_view fragment) override;
    // Writes what was held back and the closing.
    void Finish();

private:
    void Pass(std::string_view fragment, bool last);

    TFragmentSink& sink_;
    std::string opening_;
    bool opened_ = false;
    bool afterCharacter_ = false;
    // The end of a piece whose output depends on what comes next: a blank and
    // the tags after it, or the beginning of an entity or a tag.
    std::string held_;
    std::string out_;
};

// A whole page around the block. The charset is named in the head, which
// stays ASCII like the block's own bytes: the title (a file name, any bytes)
// has its UTF-8 characters as character references and any other byte above
// ASCII as U+FFFD.
std::string HtmlPageHead(std::string_view charset, std::string_view title);
extern const std::string_view kHtmlPageTail;

}  // namespace vintrel
