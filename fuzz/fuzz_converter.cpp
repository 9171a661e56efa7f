// The fast converter against the plain reference on whatever the fuzzer makes,
// as a whole text and as a stream cut into pieces; the code block of its
// fragment and of the raw text (as an edited output area can hold any bytes),
// whole and in the same pieces. The first byte chooses the
// options: bits 0 to 2 the three flags, bits 3 to 7 how many of the following
// bytes form TabSpace; the rest is the text, converted in the plain mode and in
// the syntax mode alike. Where the pieces end follows from every byte of the
// input, so that the fuzzer moves the cuts as it moves bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceConverter.h"
#include "Streamed.h"
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace {

// Keeps wide tabs from filling memory: past it the fast converter refuses, and
// the reference, which knows no limit, is not asked.
constexpr std::size_t kLimit = std::size_t{1} << 20;

using vintrel::test::Outcome;

// Piece lengths from 1 to 128 bytes, from a hash of the whole input.
std::vector<std::size_t> Cuts(const std::uint8_t* data, std::size_t size, std::size_t textSize)
{
    std::uint64_t state = 1469598103934665603u;
    for (std::size_t k = 0; k < size; ++k)
        state = (state ^ data[k]) * 1099511628211u;
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0;;) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        at += 1 + static_cast<std::size_t>((state >> 33) % ((state >> 60) < 8 ? 8 : 128));
        if (at >= textSize)
            return cuts;
        cuts.push_back(at);
    }
}

[[noreturn]] void Differ(const char* what)
{
    std::fprintf(stderr, "fast and reference converters differ: %s\n", what);
    std::abort();
}

// The fast converter against the reference, whole and in pieces.
void Check(std::string_view text, const vintrel::TConvertOptions& options, const std::vector<std::size_t>& cuts)
{
    Outcome fast;
    try {
        fast.bytes = vintrel::ConvertSourceToHtml(text, options, kLimit);
        if (vintrel::FragmentSize(text, options, kLimit) != fast.bytes.size())
            Differ("FragmentSize is not the size of the fragment");
    } catch (const vintrel::EOutOfCapacity&) {
        return;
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
    if (vintrel::test::Streamed(text, options, cuts) != fast)
        Differ("the stream in pieces and the whole text");
}

struct Collect final : vintrel::TFragmentSink {
    std::string bytes;
    void Write(std::string_view piece) override { bytes.append(piece); }
};

// The block of any bytes, whole and in pieces.
void CheckBlock(std::string_view fragment, const std::vector<std::size_t>& cuts)
{
    Collect sink;
    vintrel::THtmlBlockStream stream(sink);
    std::size_t at = 0;
    for (const std::size_t cut : cuts) {
        if (cut >= fragment.size())
            break;
        stream.Write(fragment.substr(at, cut - at));
        at = cut;
    }
    stream.Write(fragment.substr(at));
    stream.Finish();
    if (sink.bytes != vintrel::HtmlBlock(fragment)) {
        std::fprintf(stderr, "the code block in pieces and of the whole differ\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::size_t tabLength = std::min<std::size_t>(data[0] >> 3, size - 1);
    const vintrel::TConvertOptions plain = {.CommentColor = (data[0] & 1) != 0,
                                            .ColBold = (data[0] & 2) != 0,
                                            .ColColor = (data[0] & 4) != 0,
                                            .TabSpace = std::string(bytes + 1, tabLength)};
    const std::string_view text(bytes + 1 + tabLength, size - 1 - tabLength);
    vintrel::TConvertOptions vba = plain;
    vba.SyntaxColor = true;
    // Every input in both modes, the syntax mode in both encodings: its state
    // is richer, and the same bytes should reach it.
    const std::vector<std::size_t> cuts = Cuts(data, size, text.size());
    Check(text, plain, cuts);
    for (const vintrel::TTextEncoding encoding :
         {vintrel::TTextEncoding::Utf8, vintrel::TTextEncoding::ShiftJis}) {
        vba.Encoding = encoding;
        Check(text, vba, cuts);
    }
    CheckBlock(text, cuts);
    try {
        CheckBlock(vintrel::ConvertSourceToHtml(text, plain, kLimit), cuts);
    } catch (const vintrel::EVintrelError&) {
        // TabSpace no number, or too wide: no fragment to take.
    }
    return 0;
}
