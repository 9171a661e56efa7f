#include "convert/ConversionPipeline.h"

#include <algorithm>

#include "convert/Encodings.h"
#include "convert/ExportHeader.h"
#include "convert/Utf8.h"
#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

using namespace std::string_view_literals;

// How far back from its end a line past the cap is searched for a cut.
constexpr std::size_t kLongLineSearch = std::size_t{1} << 16;

bool IsUtf16(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
}

// Where the last line of bytes that is surely whole ends: after its LF, or
// after a CR that is not the last byte (an LF may still follow that one).
std::size_t WholeLinesEnd(std::string_view bytes)
{
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    const std::size_t last = bytes.find_last_of("\r\n");
    return last == std::string_view::npos ? 0 : last + 1;
}

// Where the first line of bytes ends, the line having begun before them;
// npos while it goes on. afterCr: the byte before them was a CR.
std::size_t FirstLineEnd(std::string_view bytes, bool afterCr)
{
    if (afterCr)
        return !bytes.empty() && bytes[0] == '\n' ? 1 : 0;
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos || (bytes[end] == '\r' && end + 1 == bytes.size()))
        return std::string_view::npos;
    return bytes[end] == '\r' && bytes[end + 1] == '\n' ? end + 2 : end + 1;
}

TConvertOptions ConverterOptions(const TPipelineOptions& options)
{
    TConvertOptions convert = options.convert;
    convert.Encoding = options.encoding.value_or(TTextEncoding::Utf8);
    return convert;
}

// A page is always UTF-8; so is the fragment of UTF-16, which is decoded
// first. Shift-JIS and EUC-JP pass as they are into a fragment or a block.
TTextEncoding ConvertedEncoding(TTextEncoding input, TOutputForm form)
{
    return form == TOutputForm::Page || IsUtf16(input) ? TTextEncoding::Utf8 : input;
}

// Takes the result into a string, refusing it once it passes the limit.
class LimitedStringSink final : public TFragmentSink {
public:
    LimitedStringSink(std::string& out, std::size_t limit) : out_(out), limit_(limit) {}
    void Write(std::string_view bytes) override
    {
        if (bytes.size() > limit_ - out_.size())
            throw EOutOfCapacity(std::string(msg::kMemoLimit));
        out_.append(bytes);
    }

private:
    std::string& out_;
    std::size_t limit_;
};

}  // namespace

TConversionPipeline::TConversionPipeline(const TPipelineOptions& options, TFragmentSink& sink)
    : options_(options),
      sink_(sink),
      block_(options.form == TOutputForm::Fragment ? nullptr
                                                   : std::make_unique<THtmlBlockStream>(sink, options.leadFace)),
      converter_(ConverterOptions(options), block_ ? static_cast<TFragmentSink&>(*block_) : sink)
{
    if (options_.stripHeader)
        stripper_ = std::make_unique<TExportHeaderStripper>(ConverterOptions(options).Encoding);
    if (options_.form == TOutputForm::Page)
        sink_.Write(HtmlPageHead("UTF-8", options_.title));
}

TConversionPipeline::~TConversionPipeline() = default;

void TConversionPipeline::Feed(std::string_view bytes)
{
    if (decided_) {
        Decoded(bytes);
        return;
    }
    // ASCII reads the same in every encoding but UTF-16, whose text starts
    // with its mark, a byte that is not ASCII: it goes on at once.
    if (window_.empty()) {
        const std::size_t ascii = FirstNonAscii(bytes);
        Lines(bytes.substr(0, ascii));
        passed_ += ascii;
        bytes.remove_prefix(ascii);
    }
    // A given encoding waits only for a mark; UTF-8's is three bytes.
    const std::size_t needed = options_.encoding ? (passed_ == 0 && options_.dropByteOrderMark ? 3 : 1)
                                                 : kDecisionWindow;
    const std::size_t taken = std::min(bytes.size(), needed - window_.size());
    window_.append(bytes.substr(0, taken));
    if (window_.size() == needed) {
        Decide(false);
        Decoded(bytes.substr(taken));
    }
}

void TConversionPipeline::Decide(bool textEnds)
{
    TEncodingDecision decision{options_.encoding.value_or(TTextEncoding::Utf8), 0};
    if (!options_.encoding)
        decision = DecideEncoding(window_, passed_ == 0, textEnds);
    else if (decision.encoding == TTextEncoding::Utf8 && options_.dropByteOrderMark && passed_ == 0 &&
             window_.starts_with(kUtf8ByteOrderMark))
        decision.markSize = kUtf8ByteOrderMark.size();
    decided_ = true;
    encoding_ = decision.encoding;
    const TTextEncoding converted = ConvertedEncoding(encoding_, options_.form);
    converter_.SetEncoding(converted);
    if (stripper_)
        stripper_->SetEncoding(converted);
    if (IsUtf16(encoding_))
        utf16_ = std::make_unique<TUtf16Decoder>(encoding_ == TTextEncoding::Utf16BE);
    toUtf8_ = converted != encoding_ && !utf16_;
    const std::string window = std::move(window_);
    window_.clear();
    Decoded(std::string_view(window).substr(decision.markSize));
}

void TConversionPipeline::Decoded(std::string_view bytes)
{
    if (!utf16_) {
        Lines(bytes);
        return;
    }
    std::string utf8;
    utf16_->Decode(bytes, utf8);
    Lines(utf8);
}

void TConversionPipeline::Lines(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (!held_.empty()) {
        const std::size_t end = FirstLineEnd(bytes, held_.back() == '\r');
        if (end == std::string_view::npos) {
            held_.append(bytes);
            if (held_.size() >= kLineCap)
                PassLongLine();
            return;
        }
        held_.append(bytes.substr(0, end));
        Pass(held_);
        held_.clear();
        bytes.remove_prefix(end);
    }
    const std::size_t end = WholeLinesEnd(bytes);
    Pass(bytes.substr(0, end));
    held_.assign(bytes.substr(end));
    if (held_.size() >= kLineCap)
        PassLongLine();
}

// A line past the cap goes on in pieces, cut after the last byte near the
// cap that ends whatever the syntax mode may be reading: no word byte, type
// character, blank or tab (a word's colour may wait for the '=' after its
// blanks), no '.' or '!' (the next word would be a member), and below 0x40,
// so never the second byte of a double-byte character. The stages read on
// at such a cut as if the line were whole. Where the line's last
// kLongLineSearch bytes hold none, it is cut at the cap, where the syntax
// mode may read a word as two; a CR at the end stays, as its LF may come
// next, and so does a character that a page's decoding would cut.
void TConversionPipeline::PassLongLine()
{
    std::size_t size = held_.size() - (held_.back() == '\r' ? 1 : 0);
    const std::size_t from = size - std::min(size, kLongLineSearch);
    const std::size_t cut = std::string_view(held_).substr(from, size - from).find_last_of("\"'(),*+-/:;<=>?"sv);
    if (cut != std::string_view::npos)
        size = from + cut + 1;
    else if (toUtf8_)
        size = WholeCharacters(encoding_, std::string_view(held_).substr(0, size));
    Pass(std::string_view(held_).substr(0, size));
    held_.erase(0, size);
}

void TConversionPipeline::Pass(std::string_view lines)
{
    if (lines.empty())
        return;
    if (toUtf8_) {
        decoded_.clear();
        (void)JapaneseToUtf8(encoding_, lines, decoded_);
        lines = decoded_;
    }
    if (options_.normaliseLineBreaks)
        lines = MakeCrLf(lines, normalised_);
    if (stripper_) {
        stripped_.clear();
        stripper_->Feed(lines, stripped_);
        lines = stripped_;
    }
    converter_.Feed(lines);
}

void TConversionPipeline::Finish()
{
    if (!decided_)
        Decide(true);
    if (utf16_) {
        std::string rest;
        utf16_->Finish(rest);
        Lines(rest);
    }
    Pass(held_);
    held_.clear();
    if (stripper_) {
        stripped_.clear();
        stripper_->Finish(stripped_);
        converter_.Feed(stripped_);
    }
    converter_.Finish();
    if (block_)
        block_->Finish();
    if (options_.form == TOutputForm::Page)
        sink_.Write(kHtmlPageTail);
}

std::string ConvertText(std::string_view text, const TPipelineOptions& options, std::size_t limit)
{
    // One pass: counting first would convert the text twice, for room that
    // the string's own growth takes at a fraction of the cost.
    std::string out;
    LimitedStringSink sink(out, limit);
    TConversionPipeline pipeline(options, sink);
    pipeline.Feed(text);
    pipeline.Finish();
    return out;
}

}  // namespace vintrel
