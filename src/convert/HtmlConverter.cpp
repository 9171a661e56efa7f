#include "convert/HtmlConverter.h"

#include <cstdint>

#include "convert/BlockScan.h"
#include "convert/Pieces.h"
#include "convert/SyntaxWriter.h"

// The converter is one state machine over chunks of text: the block scan for
// the plain mode, the syntax writer for the syntax mode. The whole-text form is
// counted, then fed to a stream as a single chunk; the stream writes chunk
// after chunk into its sink.

namespace vintrel {

namespace {

// The syntax mode counts by writing into a sink that keeps only the size.
class CountingSink final : public TFragmentSink {
public:
    explicit CountingSink(std::uint64_t limit) : limit_(limit) {}
    void Write(std::string_view bytes) override
    {
        size += bytes.size();
        if (size > limit_)
            kernel::ThrowOutOfCapacity();
    }
    std::uint64_t size = 0;

private:
    std::uint64_t limit_;
};

// Takes the fragment into a string whose room is reserved for all of it.
class StringSink final : public TFragmentSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Write(std::string_view bytes) override { out_.append(bytes); }

private:
    std::string& out_;
};

}  // namespace

std::size_t FragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    kernel::OptionPieces pieces(options);
    kernel::State state;
    if (options.SyntaxColor) {
        kernel::SyntaxState syntax(options);
        CountingSink sink(limit);
        auto output = std::make_unique<kernel::Output>(sink);
        kernel::SyntaxWrite(text, state, syntax, pieces, *output);
        kernel::SyntaxClose(state, syntax, pieces, *output);
        output->Flush(output->written);
        return static_cast<std::size_t>(sink.size);
    }
    std::uint64_t size = 0;
    kernel::Count(text, state, pieces, size, limit);
    return static_cast<std::size_t>(size);
}

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    // Counted first, so that a fragment over the limit fails before anything
    // is allocated and the result is allocated once.
    std::string out;
    out.reserve(FragmentSize(text, options, limit));
    StringSink sink(out);
    THtmlStream stream(options, sink);
    stream.Feed(text);
    stream.Finish();
    return out;
}

struct THtmlStream::Impl {
    Impl(const TConvertOptions& options, TFragmentSink& sink)
        : syntaxColor(options.SyntaxColor), pieces(options), syntax(options), output(sink)
    {
    }

    bool syntaxColor;
    kernel::OptionPieces pieces;
    kernel::State state;
    kernel::SyntaxState syntax;
    kernel::Output output;
};

THtmlStream::THtmlStream(const TConvertOptions& options, TFragmentSink& sink)
    : impl_(std::make_unique<Impl>(options, sink))
{
}

THtmlStream::~THtmlStream() = default;

void THtmlStream::Feed(std::string_view chunk)
{
    if (impl_->syntaxColor)
        kernel::SyntaxWrite(chunk, impl_->state, impl_->syntax, impl_->pieces, impl_->output);
    else
        kernel::Write(chunk, impl_->state, impl_->pieces, impl_->output);
}

void THtmlStream::Finish()
{
    if (impl_->syntaxColor)
        kernel::SyntaxClose(impl_->state, impl_->syntax, impl_->pieces, impl_->output);
    else
        kernel::CloseOpenSpans(impl_->state, impl_->pieces, impl_->output);
    impl_->output.written = impl_->output.Flush(impl_->output.written);
}

}  // namespace vintrel
