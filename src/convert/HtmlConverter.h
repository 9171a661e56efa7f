#pragma once
// Source text to HTML fragment, byte by byte. The converter never decodes: every
// byte it treats specially is ASCII, so Shift-JIS and UTF-8 pass through intact.

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel {

struct TConvertOptions {
    bool CommentColor = true;  // apostrophe to line end in dark green
    bool ColBold = false;      // lines starting in column 1 in bold
    bool ColColor = false;     // lines starting in column 1 in dark blue
    std::string TabSpace = "2";  // "&nbsp;" per tab; parsed only when a tab is met
};

// Larger fragments than this are refused unless the caller sets its own limit.
inline constexpr std::size_t kDefaultFragmentLimit = std::size_t{1} << 30;

// The exact size the fragment will have. Throws EConvertError when a tab is met
// and TabSpace is no number, EOutOfCapacity once the size passes limit.
std::size_t FragmentSize(std::string_view text, const TConvertOptions& options,
                         std::size_t limit = kDefaultFragmentLimit);

// Throws as FragmentSize does, before anything is allocated.
std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options,
                                std::size_t limit = kDefaultFragmentLimit);

}  // namespace vintrel
