#include "convert/HtmlConverter.h"

#include "convert/BlockScan.h"
#include "convert/Pieces.h"
#include "convert/SyntaxWriter.h"

// The converter is one state machine over chunks of text: the block scan for
// the plain mode, the syntax writer for the syntax mode. The whole-text form
// and the size are the stream fed one chunk, into a string or a counter.

namespace vintrel {

namespace {

void ConvertInto(std::string_view text, const TConvertOptions& options, TFragmentSink& sink)
{
    THtmlStream stream(options, sink);
    stream.Feed(text);
    stream.Finish();
}

}  // namespace

void TCountingSink::Write(std::string_view bytes)
{
    size_ += bytes.size();
    if (size_ > limit_)
        converter::ThrowOutOfCapacity();
}

std::size_t FragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    TCountingSink sink(limit);
    ConvertInto(text, options, sink);
    return sink.Size();
}

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    // Counted first, so that a fragment over the limit fails before anything
    // is allocated and the result is allocated once.
    std::string out;
    out.reserve(FragmentSize(text, options, limit));
    TStringSink sink(out);
    ConvertInto(text, options, sink);
    return out;
}

struct THtmlStream::Impl {
    Impl(const TConvertOptions& options, TFragmentSink& sink)
        : syntaxColor(options.SyntaxColor), pieces(options), syntax(options), output(sink)
    {
    }

    bool syntaxColor;
    converter::OptionPieces pieces;
    converter::State state;
    converter::SyntaxState syntax;
    converter::Output output;
};

THtmlStream::THtmlStream(const TConvertOptions& options, TFragmentSink& sink)
    : impl_(std::make_unique<Impl>(options, sink))
{
}

THtmlStream::~THtmlStream() = default;

void THtmlStream::Feed(std::string_view chunk)
{
    if (impl_->syntaxColor)
        converter::SyntaxWrite(chunk, impl_->state, impl_->syntax, impl_->pieces, impl_->output);
    else
        converter::Write(chunk, impl_->state, impl_->pieces, impl_->output);
}

void THtmlStream::SetEncoding(TTextEncoding encoding)
{
    impl_->syntax.shiftJis = encoding == TTextEncoding::ShiftJis;
}

void THtmlStream::Finish()
{
    if (impl_->syntaxColor)
        converter::SyntaxClose(impl_->state, impl_->syntax, impl_->pieces, impl_->output);
    else
        converter::CloseOpenSpans(impl_->state, impl_->pieces, impl_->output);
    impl_->output.written = impl_->output.Flush(impl_->output.written);
}

}  // namespace vintrel
