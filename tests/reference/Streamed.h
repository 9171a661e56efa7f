#pragma once
// The converter's result as a value, from the whole-text form or from the
// stream fed in given pieces, so that the two can be compared in one check.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConversionPipeline.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"

namespace vintrel::test {

struct Outcome {
    bool failed = false;
    std::string bytes;  // the fragment, or the error message

    bool operator==(const Outcome&) const = default;
};

template <class Convert>
Outcome Capture(Convert convert)
{
    try {
        return {false, convert()};
    } catch (const EConvertError& e) {
        return {true, e.what()};
    }
}

inline Outcome Whole(std::string_view text, const TConvertOptions& options)
{
    return Capture([&] { return ConvertSourceToHtml(text, options); });
}

class StringSink final : public TFragmentSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The text through the pipeline's entrance, fed in pieces: cuts are the
// ascending positions in text where one piece ends and the next begins.
inline std::string Fed(std::string_view text, const TPipelineOptions& options,
                       const std::vector<std::size_t>& cuts)
{
    StringSink sink;
    TConversionPipeline pipeline(options, sink);
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        pipeline.Feed(text.substr(from, cut - from));
        from = cut;
    }
    pipeline.Feed(text.substr(from));
    pipeline.Finish();
    return sink.text;
}

// The converter fed through the pipeline, which adds nothing to it here (a
// given encoding and its every byte, the line breaks as they come).
inline Outcome Streamed(std::string_view text, const TConvertOptions& options,
                        const std::vector<std::size_t>& cuts)
{
    TPipelineOptions pipeline;
    pipeline.convert = options;
    pipeline.encoding = options.Encoding;
    pipeline.dropByteOrderMark = false;
    pipeline.normaliseLineBreaks = false;
    return Capture([&] { return Fed(text, pipeline, cuts); });
}

// Every two-piece split, and one byte at a time.
inline std::vector<std::vector<std::size_t>> EverySplit(std::size_t size)
{
    std::vector<std::vector<std::size_t>> splits;
    std::vector<std::size_t> bytewise;
    for (std::size_t cut = 0; cut <= size; ++cut) {
        splits.push_back({cut});
        if (cut > 0 && cut < size)
            bytewise.push_back(cut);
    }
    splits.push_back(bytewise);
    return splits;
}

}  // namespace vintrel::test
