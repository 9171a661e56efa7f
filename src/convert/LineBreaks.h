#pragma once
// Line breaks as the output area holds them. Text from a file, from the
// clipboard or from the filter's input may end its lines in CR LF, LF alone or
// CR alone; the converter ends a line only at a CR and takes the LF after it
// as part of the break, so every text is brought to CR LF before it is
// converted.

#include <string>
#include <string_view>

namespace vintrel {

// Every lone CR and lone LF becomes CR LF; a CR LF pair stays one break. The
// lines come whole (ConversionPipeline.h), so a CR at their end has no LF
// after it. Returns lines themselves where that changes nothing, which is the
// common case, else a text in scratch.
std::string_view MakeCrLf(std::string_view lines, std::string& scratch);

// A whole text's bytes as the output area receives them: line breaks CR LF,
// and the text ends before its first NUL.
std::string NormaliseLineBreaks(std::string_view bytes);

}  // namespace vintrel
