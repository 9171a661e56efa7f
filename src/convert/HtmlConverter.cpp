#include "convert/HtmlConverter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "convert/ConverterKernel.h"
#include "convert/SyntaxKernel.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

// The converter is one state machine over chunks of text (ConverterKernel.h):
// the whole-text form is a single chunk, in the plain mode counted first and
// then written into a result allocated once, in the syntax mode written as it
// is counted; the stream writes chunk after chunk into its sink.
// Its hot loops exist once per scan path, of which the fastest the processor
// has is taken.

namespace vintrel {

namespace kernel {

Layout::Layout(const TConvertOptions& options) : commentColor_(options.CommentColor), tabSpace_(options.TabSpace)
{
    if (options.ColBold) {
        columnOneOpen += kBoldOpen;
        columnOneClose += kBoldClose;
    }
    if (options.ColColor) {
        columnOneOpen += kBlueOpen;
        columnOneClose += kFontClose;
    }
    const std::string_view open(columnOneOpen.bytes, columnOneOpen.size);
    const std::string_view close(columnOneClose.bytes, columnOneClose.size);
    for (std::uint8_t marks = 0; marks < 4; ++marks) {
        const bool columnOne = (marks & 1) != 0;
        const bool comment = (marks & 2) != 0;
        LinePiece lineEnd;
        if (columnOne)
            lineEnd += close;
        lineEnd += comment ? kCommentLineEnd : kLineEnd;
        const auto set = [&](LineKind kind, LinePiece piece, int after) {
            linePieces[kind][marks] = piece;
            marksAfter[kind][marks] = static_cast<std::uint8_t>(after);
        };
        set(kLessThan, LinePiece("&lt;"sv), marks);
        set(kGreaterThan, LinePiece("&gt;"sv), marks);
        set(kCr, lineEnd, 0);
        set(kCrLf, lineEnd, 0);
        LinePiece opened = lineEnd;
        opened += open;
        set(kCrLfOpen, opened, 1);
        set(kLf, LinePiece(), marks);
        set(kLfOpen, columnOne ? LinePiece() : LinePiece(open), marks | 1);
        set(kTab, LinePiece(), marks);
        LinePiece apostrophe;
        if (commentColor_ && !comment)
            apostrophe += kGreenOpen;
        apostrophe += "'"sv;
        set(kApostrophe, apostrophe, commentColor_ ? marks | 2 : marks);
    }
}

void Layout::ParseTabSpace()
{
    const std::int32_t n = StrToInt(tabSpace_);
    tabBytes_ = n > 0 ? std::int64_t{n} * static_cast<std::int64_t>(kNbsp.size()) : 0;
    if (ShortTab()) {
        for (std::int32_t k = 0; k < n; ++k)
            tab += kNbsp;
        for (LinePiece& piece : linePieces[kTab])
            piece = LinePiece({tab.bytes, tab.size});
    }
}

namespace {

constexpr std::uint64_t kTabPiece = 256;

// kTabPiece "&nbsp;" in a row, the source of every tab's bytes.
const std::string& TabText()
{
    static const std::string text = [] {
        std::string nbsps;
        for (std::uint64_t n = 0; n < kTabPiece; ++n)
            nbsps.append(kNbsp);
        return nbsps;
    }();
    return text;
}

char* Append(char* at, std::string_view bytes)
{
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

}  // namespace

char* PutTab(char* at, Layout& layout, Output& output)
{
    std::uint64_t width = layout.TabBytes() / kNbsp.size();
    while (width > 0) {
        const std::uint64_t n = width < kTabPiece ? width : kTabPiece;
        const std::size_t bytes = static_cast<std::size_t>(n) * kNbsp.size();
        if (static_cast<std::size_t>(output.end - at) < bytes + Output::kBlockOutput)
            at = output.Flush(at);
        at = Append(at, {TabText().data(), bytes});
        width -= n;
    }
    return at;
}

void Close(State& state, const Layout& layout, Output& output)
{
    char* at = output.Room(output.written);
    if (state.columnOne)
        at = Append(at, {layout.columnOneClose.bytes, layout.columnOneClose.size});
    if (state.comment)
        at = Append(at, kFontClose);
    state.columnOne = false;
    state.comment = false;
    output.written = at;
}

void ThrowOutOfCapacity()
{
    throw EOutOfCapacity(std::string(msg::kMemoLimit));
}

}  // namespace kernel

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

// A large result in fresh memory has its pages mapped in one call before the
// writer reaches them, instead of one fault at a time between its pieces.
// Memory used before (its last page is there already) is left as it is, and a
// system without the call maps the pages by faults as before.
void Populate(std::string& out)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    if (out.capacity() < (std::size_t{1} << 20))
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(out.data()) + kPage - 1) & ~(kPage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(out.data()) + out.capacity()) & ~(kPage - 1);
    unsigned char resident = 0;
    if (to - kPage <= from || mincore(reinterpret_cast<void*>(to - kPage), kPage, &resident) != 0 ||
        (resident & 1) != 0)
        return;
    (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)out;
#endif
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
    kernel::SyntaxState syntax(options);
    CountingSink sink(limit);
    auto output = std::make_unique<kernel::Output>(sink);
    kernel::SyntaxWrite(Active(), text, state, syntax, layout, *output);
    kernel::SyntaxClose(Active(), state, syntax, layout, *output);
    output->Flush(output->written);
    return static_cast<std::size_t>(sink.size);
}

class LimitedStringSink final : public TFragmentSink {
public:
    LimitedStringSink(std::string& out, std::size_t limit) : out_(out), limit_(limit) {}
    void Write(std::string_view bytes) override
    {
        if (bytes.size() > limit_ - out_.size())
            kernel::ThrowOutOfCapacity();
        out_.append(bytes);
    }

private:
    std::string& out_;
    std::size_t limit_;
};

// Takes the fragment into a string, and tells the writer where the string's
// bytes are, which may move when it has to grow.
class StringSink final : public TFragmentSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Write(std::string_view bytes) override
    {
        out_.append(bytes);
        if (writer != nullptr)
            writer->destination = out_.data();
    }

    kernel::Output* writer = nullptr;

private:
    std::string& out_;
};

// The size of a text's fragment, when the text cannot make the conversion
// fail, taken from a sample of the text instead of all of it: when TabSpace is
// a number of at most five (a tab's five "&nbsp;" at the most), a text of n
// bytes writes at most 31 n bytes and 64 for the spans closed at its end, so
// that a text of at most (limit - 64) / 31 bytes cannot pass the limit. Else,
// and for texts too short to be worth the sampling, none.
std::optional<std::size_t> SampledSize(const kernel::Kernel& path, std::string_view text, kernel::Layout& layout,
                                       const TConvertOptions& options, std::size_t limit)
{
    constexpr std::size_t kSample = 1024;
    constexpr std::size_t kEvery = 16 * kSample;
    constexpr std::size_t kMostPerByte = 31;
    constexpr std::size_t kMostAtTheEnd = 64;
    const std::optional<std::int32_t> tabWidth = TryStrToInt(options.TabSpace);
    if (!tabWidth || *tabWidth > 5 || text.size() < 4 * kEvery || limit < kMostAtTheEnd ||
        text.size() > (limit - kMostAtTheEnd) / kMostPerByte)
        return std::nullopt;
    std::uint64_t sampled = 0;
    std::uint64_t sampledBytes = 0;
    for (std::size_t at = 0; at < text.size(); at += kEvery) {
        const std::string_view piece = text.substr(at, kSample);
        kernel::State state;
        path.count(piece, state, layout, sampled, ~std::uint64_t{0});
        sampledBytes += piece.size();
    }
    const double estimate = static_cast<double>(sampled) / static_cast<double>(sampledBytes) *
                            static_cast<double>(text.size());
    return static_cast<std::size_t>(estimate);
}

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
    if (options.SyntaxColor) {
        // Counting first would cost the syntax mode as much again as writing:
        // the fragment is written as it is counted instead, into room for the
        // usual fragment's size (code comes out about 3.3 times as long), and
        // refused once it passes the limit.
        std::string out;
        out.reserve(std::min<std::size_t>(limit, text.size() / 2 * 7 + 64));
        Populate(out);
        LimitedStringSink sink(out, limit);
        THtmlStream stream(options, sink);
        stream.Feed(text);
        stream.Finish();
        return out;
    }
    // A text that cannot fail is written into room for its sampled size and
    // a little more (the string grows if that is too little); any other is
    // counted in full first, so that it fails before anything is allocated
    // and its result is allocated once.
    const kernel::Kernel& path = Active();
    kernel::Layout layout(options);
    std::size_t room = 0;
    if (const std::optional<std::size_t> sampled = SampledSize(path, text, layout, options, limit)) {
        room = *sampled + *sampled / 32 + 4096;
    } else {
        std::uint64_t size = 0;
        kernel::State state;
        path.count(text, state, layout, size, limit);
        room = static_cast<std::size_t>(size);
    }
    std::string out;
    out.reserve(room);
    Populate(out);
    StringSink sink(out);
    kernel::Output output(sink);
    sink.writer = &output;
    output.destination = out.data();
    kernel::State state;
    path.write(text, state, layout, output);
    kernel::Close(state, layout, output);
    output.Flush(output.written);
    return out;
}

struct THtmlStream::Impl {
    Impl(const TConvertOptions& options, TFragmentSink& sink)
        : path(Active()), syntaxColor(options.SyntaxColor), layout(options), syntax(options), output(sink)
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
