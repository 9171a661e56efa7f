#pragma once
// What the preview beside the output area shows, as markup for a rich-text
// view. The view is handed only markup written here: a block in the code
// block's faces and size, and inside it the text with its line breaks and
// runs of one format each. Of the HTML it is given, only the code block's
// vocabulary and a few inline elements a user may type take effect; every
// other tag, attribute or entity shows as the text it is. So the cost of
// laying it out grows with the length of the text alone, whatever the HTML.

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

// The HTML the view shows at most; the rest is left out with a note. The
// layout takes time in proportion to the text, but megabytes of it would
// still hold the window for seconds at every pause in the typing.
inline constexpr std::size_t kPreviewBytes = std::size_t{128} << 10;

// Elements open at once. A start tag past it shows as text.
inline constexpr std::size_t kPreviewNesting = 32;

// Where to cut html of more than limit bytes: just after its last "<br>" or
// line break within the limit, or else at the last whole character.
std::size_t PreviewCut(std::string_view html, std::size_t limit);

// The markup for html (UTF-8; a byte that is no UTF-8 shows as U+FFFD), in a
// block set in the code block's faces, leadFace first when it is one of them,
// at its size, upright, black on white. Whatever html holds, the markup holds
// only <div>, <span style> with the formats below, <br> and text.
//
// What takes effect: <br>; <b>, <strong>, <i>, <em>, <u>, <s> and <code>
// (which keeps the block's face); <font> with color and face; <span> and
// <div> with lang and style, of whose declarations color and
// background-color take effect; the references &nbsp; &lt; &gt; &amp; &quot;
// &apos; and numeric ones. A face or a size keeps the block's, a colour is
// #RGB, #RRGGBB or one of the sixteen named ones, and a declaration or value
// not understood is left out. Lines and blanks are as a browser shows them:
// raw white space is one blank, except at a line's start or end, and the
// <br> that ends a block adds no empty line.
std::string PreviewMarkup(std::string_view html, std::string_view leadFace = {});

}  // namespace vintrel
