// The fast converter against the plain reference on whatever the fuzzer makes.
// The first byte chooses the options: bits 0 to 2 the three flags, bits 3 to 7
// how many of the following bytes form TabSpace; the rest is the text.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ReferenceConverter.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace {

// Keeps wide tabs from filling memory: past it the fast converter refuses, and
// the reference, which knows no limit, is not asked.
constexpr std::size_t kLimit = std::size_t{1} << 20;

struct Outcome {
    bool failed = false;
    std::string bytes;  // the fragment, or the error message
};

[[noreturn]] void Differ(const char* what)
{
    std::fprintf(stderr, "fast and reference converters differ: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::size_t tabLength = std::min<std::size_t>(data[0] >> 3, size - 1);
    const vintrel::TConvertOptions options = {.CommentColor = (data[0] & 1) != 0,
                                              .ColBold = (data[0] & 2) != 0,
                                              .ColColor = (data[0] & 4) != 0,
                                              .TabSpace = std::string(bytes + 1, tabLength)};
    const std::string_view text(bytes + 1 + tabLength, size - 1 - tabLength);

    Outcome fast;
    try {
        fast.bytes = vintrel::ConvertSourceToHtml(text, options, kLimit);
        if (vintrel::FragmentSize(text, options, kLimit) != fast.bytes.size())
            Differ("FragmentSize is not the size of the fragment");
    } catch (const vintrel::EOutOfCapacity&) {
        return 0;
    } catch (const vintrel::EConvertError& e) {
        fast = {true, e.what()};
    }

    Outcome slow;
    try {
        slow.bytes = vintrel::reference::ConvertSourceToHtml(text, options);
    } catch (const vintrel::EConvertError& e) {
        slow = {true, e.what()};
    }

    if (fast.failed != slow.failed)
        Differ(fast.failed ? "only the fast one failed" : "only the reference failed");
    if (fast.bytes != slow.bytes)
        Differ(fast.failed ? "error messages" : "fragments");
    return 0;
}
