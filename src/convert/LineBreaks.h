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
// break, so the pieces may be cut anywhere.
class TLineBreakNormaliser {
public:
    // The piece with its line breaks made CR LF: the piece itself where that
    // changes nothing, which is the common case, else a text in scratch. A CR
    // that ends the piece stands there alone; its LF follows with the next
    // piece or from Finish.
    std::string_view Normalise(std::string_view piece, std::string& scratch);
    // What the text still owes at its end: the LF of a CR that ended it.
    std::string_view Finish();

private:
    bool owedLf_ = false;  // the last byte given out was a CR
};

// A whole text's bytes as the output area receives them: line breaks CR LF,
// and the text ends before its first NUL.
std::string NormaliseLineBreaks(std::string_view bytes);

}  // namespace vintrel
