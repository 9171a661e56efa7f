// The preview's markup for whatever the fuzzer makes: only the few forms the
// view lays out at once, never more than a run of its own per byte, and the
// same for the code block around the bytes as the window renders it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PreviewMarkupCheck.h"
#include "convert/HtmlBlock.h"
#include "model/PreviewMarkup.h"

namespace {

void Check(std::string_view html)
{
    const std::string markup = vintrel::PreviewMarkup(html, "IPAGothic");
    const std::string fault = vintrel::test::PreviewMarkupFault(markup);
    if (!fault.empty()) {
        std::fprintf(stderr, "preview markup: %s\n", fault.c_str());
        std::abort();
    }
    if (markup.size() > 12 * html.size() + 400) {
        std::fprintf(stderr, "preview markup grows faster than its text\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    Check(html);
    Check(vintrel::HtmlBlock(html));
    return 0;
}
