#pragma once
// The converter written the plain way: one byte at a time, with the line
// position counter, the tab width parsed anew at every tab and the output grown
// piece by piece. It is the yardstick the fast converter is checked against
// (tests, fuzzing) and measured against (benchmark); it has no size limit.

#include <string>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace vintrel::reference {

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options);

}  // namespace vintrel::reference
