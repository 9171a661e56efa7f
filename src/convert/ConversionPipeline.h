#pragma once
// The conversion in its one order, for the windows' commands and the filter
// alike: the input's encoding decided (and its byte-order mark dropped), UTF-16
// decoded, the input cut into whole lines, a page's text decoded into UTF-8,
// line breaks made CR LF, the export header removed, the converter, then the
// code block and the page around it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"
#include "shared/TextEncoding.h"

namespace vintrel {

class TExportHeaderStripper;
class TUtf16Decoder;

// What the pipeline writes: the bare fragment, the fragment as a code block
// for rich clients, or a whole UTF-8 page around the block.
enum class TOutputForm { Fragment, Block, Page };

struct TPipelineOptions {
    // The converter's; its Encoding is set from the input's below.
    TConvertOptions convert;
    // The input's; none: decided from the input by DecideEncoding.
    std::optional<TTextEncoding> encoding;
    // Whether a given UTF-8 input's byte-order mark goes, as a file's does;
    // off for text that is decoded already, whose every character counts. A
    // decided encoding always takes its mark away.
    bool dropByteOrderMark = true;
    bool normaliseLineBreaks = true;  // off: only CR ends a line, as the bare converter has it
    bool stripHeader = false;
    TOutputForm form = TOutputForm::Fragment;
    std::string leadFace;  // for a block or a page: the face named first (HtmlBlockOpening)
    std::string title;     // for a page: its title, any bytes
};

// Fed bytes in pieces cut anywhere, it writes into the sink the same bytes as
// ConvertText of the whole. Feed holds back what follows the input's last
// line end, so that every stage below it sees whole lines; a line longer than
// kLineCap goes on in pieces. Throws EConvertError at the first tab when
// TabSpace is no number; the pipeline is of no further use after that.
class TConversionPipeline {
public:
    static constexpr std::size_t kLineCap = std::size_t{1} << 20;

    TConversionPipeline(const TPipelineOptions& options, TFragmentSink& sink);
    ~TConversionPipeline();
    TConversionPipeline(const TConversionPipeline&) = delete;
    TConversionPipeline& operator=(const TConversionPipeline&) = delete;

    void Feed(std::string_view bytes);
    // The input's end: the rest, and the closings.
    void Finish();

private:
    void Decide(bool textEnds);
    void Decoded(std::string_view bytes);
    void Lines(std::string_view bytes);
    void PassLongLine();
    void Pass(std::string_view lines);

    const TPipelineOptions options_;
    TFragmentSink& sink_;
    std::unique_ptr<THtmlBlockStream> block_;
    THtmlStream converter_;
    std::unique_ptr<TExportHeaderStripper> stripper_;
    std::unique_ptr<TUtf16Decoder> utf16_;

    bool decided_ = false;
    TTextEncoding encoding_ = TTextEncoding::Utf8;
    bool toUtf8_ = false;     // a page's Shift-JIS or EUC-JP text, decoded line by line
    std::size_t passed_ = 0;  // bytes passed on before the decision, all ASCII
    std::string window_;      // from the first byte that is not ASCII, until the decision
    std::string held_;        // the line so far
    std::string decoded_;     // scratch of the stages, one each
    std::string normalised_;
    std::string stripped_;
};

// The whole text at once. Throws EOutOfCapacity as soon as the result passes
// limit, and what Feed throws.
std::string ConvertText(std::string_view text, const TPipelineOptions& options,
                        std::size_t limit = kDefaultFragmentLimit);

}  // namespace vintrel
