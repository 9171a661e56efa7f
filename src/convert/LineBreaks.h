#pragma once
// Line breaks as the output area holds them. Text from a file, from the
// clipboard or from the filter's input may end its lines in CR LF, LF alone or
// CR alone; the converter ends a line only at a CR and takes the LF after it
// as part of the break, so every text is brought to CR LF before it is
// converted.

#include <string>
#include <string_view>

namespace vintrel {

// Every lone CR and lone LF becomes CR LF; a CR LF pair stays one break. Fed
// in pieces, a CR that ends one piece and an LF that starts the next are one
// break, so the pieces may be cut anywhere. Nothing is held back: each piece
// is written out whole.
class TLineBreakNormaliser {
public:
    // Appends piece with its line breaks made CR LF to out.
    void Feed(std::string_view piece, std::string& out);

private:
    bool afterCr_ = false;  // the last byte fed was a CR
};

// A whole text's bytes as the output area receives them: line breaks CR LF,
// and the text ends before its first NUL.
std::string NormaliseLineBreaks(std::string_view bytes);

}  // namespace vintrel
