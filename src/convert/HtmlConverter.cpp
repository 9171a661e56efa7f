#include "convert/HtmlConverter.h"

#include <atomic>
#include <cstdint>

#include "convert/ConverterKernel.h"
#include "convert/SyntaxKernel.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

// The converter is one state machine over chunks of text (ConverterKernel.h):
// the whole-text form is counted, then fed to a stream as a single chunk; the
// stream writes chunk after chunk into its sink.
// Its hot loops exist once per scan path, of which the fastest the processor
// has is taken.

namespace vintrel {

namespace {

const kernel::Kernel* KernelOf(ScanPath path)
{
    switch (path) {
    case ScanPath::Table:
        return &kernel::kTableKernel;
    case ScanPath::Sse2:
        return kernel::kSse2Kernel;
    case ScanPath::Ssse3:
        return kernel::kSsse3Kernel;
    case ScanPath::Avx2:
        return kernel::kAvx2Kernel;
    }
    return nullptr;
}

bool ProcessorHas(ScanPath path)
{
    if (KernelOf(path) == nullptr)
        return false;
#if defined(__x86_64__) || defined(__i386__)
    switch (path) {
    case ScanPath::Table:
        return true;
    case ScanPath::Sse2:
        return __builtin_cpu_supports("sse2");
    case ScanPath::Ssse3:
        return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    case ScanPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }
    return false;
#else
    return path == ScanPath::Table;
#endif
}

constexpr ScanPath kAllPaths[] = {ScanPath::Table, ScanPath::Sse2, ScanPath::Ssse3, ScanPath::Avx2};

const kernel::Kernel* Fastest()
{
    const kernel::Kernel* best = &kernel::kTableKernel;
    for (const ScanPath path : kAllPaths)
        if (ProcessorHas(path))
            best = KernelOf(path);
    return best;
}

std::atomic<const kernel::Kernel*> activeKernel{nullptr};

const kernel::Kernel& Active()
{
    const kernel::Kernel* active = activeKernel.load(std::memory_order_relaxed);
    if (active == nullptr) {
        active = Fastest();
        activeKernel.store(active, std::memory_order_relaxed);
    }
    return *active;
}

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

std::size_t SyntaxFragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    kernel::Layout layout(options);
    kernel::State state;
    kernel::SyntaxState syntax;
    CountingSink sink(limit);
    auto output = std::make_unique<kernel::Output>(sink);
    kernel::SyntaxWrite(Active(), text, state, syntax, layout, *output);
    kernel::SyntaxClose(Active(), state, syntax, layout, *output);
    output->Flush(output->written);
    return static_cast<std::size_t>(sink.size);
}

// Takes the fragment into a string whose room is reserved for all of it.
class StringSink final : public TFragmentSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Write(std::string_view bytes) override { out_.append(bytes); }

private:
    std::string& out_;
};

}  // namespace

const char* ScanPathName(ScanPath path)
{
    switch (path) {
    case ScanPath::Table:
        return "table";
    case ScanPath::Sse2:
        return "sse2";
    case ScanPath::Ssse3:
        return "ssse3";
    case ScanPath::Avx2:
        return "avx2";
    }
    return "?";
}

std::vector<ScanPath> AvailableScanPaths()
{
    std::vector<ScanPath> paths;
    for (const ScanPath path : kAllPaths)
        if (ProcessorHas(path))
            paths.push_back(path);
    return paths;
}

ScanPath ActiveScanPath()
{
    return Active().path;
}

bool SelectScanPath(ScanPath path)
{
    if (!ProcessorHas(path))
        return false;
    activeKernel.store(KernelOf(path), std::memory_order_relaxed);
    return true;
}

std::size_t FragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    if (options.SyntaxColor)
        return SyntaxFragmentSize(text, options, limit);
    kernel::Layout layout(options);
    kernel::State state;
    std::uint64_t size = 0;
    Active().count(text, state, layout, size, limit);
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
        : path(Active()), syntaxColor(options.SyntaxColor), layout(options), output(sink)
    {
    }

    const kernel::Kernel& path;
    bool syntaxColor;
    kernel::Layout layout;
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
    if (impl_->syntaxColor) {
        kernel::SyntaxWrite(impl_->path, chunk, impl_->state, impl_->syntax, impl_->layout, impl_->output);
        return;
    }
    impl_->path.write(chunk, impl_->state, impl_->layout, impl_->output);
}

void THtmlStream::Finish()
{
    if (impl_->syntaxColor)
        kernel::SyntaxClose(impl_->path, impl_->state, impl_->syntax, impl_->layout, impl_->output);
    else
        kernel::Close(impl_->state, impl_->layout, impl_->output);
    impl_->output.written = impl_->output.Flush(impl_->output.written);
}

}  // namespace vintrel
