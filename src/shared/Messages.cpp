/*
 * Builds a finished message by putting one argument into a pattern's placeholder.
 */
#include "shared/Messages.h"

namespace vintrel::msg {

std::string Format(std::string_view pattern, std::string_view arg)
{
    const auto at = pattern.find("%s");
    // Without a placeholder the pattern comes back whole and arg is dropped.
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string out;
    out.reserve(pattern.size() - 2 + arg.size());
    out.append(pattern.substr(0, at));
    out.append(arg);
    out.append(pattern.substr(at + 2));
    return out;
}

}  // namespace vintrel::msg
