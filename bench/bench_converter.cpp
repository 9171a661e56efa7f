// Converter throughput on generated VBA-like modules, with two yardsticks taken
// in the same iterations: a memcpy of as many bytes as the fragment has into
// freshly allocated memory (what any converter must at least pay), and the
// plain reference converter. x_memcpy is converter time over memcpy time,
// ref_speedup reference time over converter time. BM_Convert runs the
// whole-text form, BM_Stream the stream into one reused buffer, as the filter
// writes.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "ReferenceConverter.h"
#include "VbaCorpus.h"
#include "convert/HtmlConverter.h"

namespace {

using vintrel::TConvertOptions;

TConvertOptions Options(bool allFlags)
{
    TConvertOptions options;  // the window's first-start defaults
    if (allFlags) {
        options.ColBold = true;
        options.ColColor = true;
    }
    return options;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Converter time over the memcpy of as many bytes as the fragment has, both
// into the pages the run's mode gives (see ChoosePages), taken in the same
// iterations; and over the time of a yardstick, when there is one.
template <class Convert>
void AgainstMemcpy(benchmark::State& state, std::size_t fragmentSize, Convert convert,
                   const std::function<void()>& yardstick = {})
{
    const std::string memcpySource(fragmentSize, 'x');
    using Clock = std::chrono::steady_clock;
    double converterTime = 0, memcpyTime = 0, yardstickTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        convert();
        const auto t1 = Clock::now();
        std::unique_ptr<char[]> copy(new char[fragmentSize]);
        std::memcpy(copy.get(), memcpySource.data(), fragmentSize);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        if (yardstick)
            yardstick();
        const auto t3 = Clock::now();
        converterTime += Seconds(t1 - t0);
        memcpyTime += Seconds(t2 - t1);
        yardstickTime += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["out_MB"] = static_cast<double>(fragmentSize) / (1 << 20);
    state.counters["memcpy_MB/s"] = static_cast<double>(fragmentSize) * static_cast<double>(state.iterations()) /
                                    memcpyTime / (1 << 20);
    state.counters["x_memcpy"] = converterTime / memcpyTime;
    if (yardstick)
        state.counters["ref_speedup"] = yardstickTime / converterTime;
}

// Args: corpus size in MB, and 0 for the default options or 1 for every flag.
void BM_Convert(benchmark::State& state)
{
    const std::string& text = vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0)));
    const TConvertOptions options = Options(state.range(1) != 0);
    if (vintrel::ConvertSourceToHtml(text, options) != vintrel::reference::ConvertSourceToHtml(text, options)) {
        state.SkipWithError("fast and reference converters differ");
        return;
    }
    AgainstMemcpy(
        state, vintrel::FragmentSize(text, options),
        [&] {
            std::string html = vintrel::ConvertSourceToHtml(text, options);
            benchmark::DoNotOptimize(html.data());
        },
        [&] {
            std::string slow = vintrel::reference::ConvertSourceToHtml(text, options);
            benchmark::DoNotOptimize(slow.data());
        });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_Convert)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"MB", "all_flags"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The syntax mode against the plain mode on the same text, both timed in the
// same iterations: x_plain is the syntax mode's time over the plain mode's.
// Args: corpus size in MB, and 0 for the default options or 1 for every flag.
void BM_SyntaxMode(benchmark::State& state)
{
    const std::string& text = vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0)));
    const TConvertOptions plain = Options(state.range(1) != 0);
    TConvertOptions vba = plain;
    vba.SyntaxColor = true;
    if (vintrel::ConvertSourceToHtml(text, vba) != vintrel::reference::ConvertSourceToHtml(text, vba)) {
        state.SkipWithError("fast and reference converters differ");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double syntaxTime = 0, plainTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            std::string html = vintrel::ConvertSourceToHtml(text, vba);
            benchmark::DoNotOptimize(html.data());
        }
        const auto t1 = Clock::now();
        {
            std::string html = vintrel::ConvertSourceToHtml(text, plain);
            benchmark::DoNotOptimize(html.data());
        }
        const auto t2 = Clock::now();
        syntaxTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["x_plain"] = syntaxTime / plainTime;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_SyntaxMode)
    ->ArgsProduct({{10}, {0, 1}})
    ->ArgNames({"MB", "all_flags"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Takes what the stream writes into one buffer, over and over.
class ReusedBuffer final : public vintrel::TFragmentSink {
public:
    void Write(std::string_view bytes) override
    {
        if (used_ + bytes.size() > sizeof buffer_)
            used_ = 0;
        std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        benchmark::DoNotOptimize(buffer_);
    }

private:
    std::size_t used_ = 0;
    char buffer_[1 << 17];
};

// Arg: 0 for the default options or 1 for every flag.
void BM_Stream(benchmark::State& state)
{
    const std::string& text = vintrel::bench::VbaCorpus(10);
    const TConvertOptions options = Options(state.range(0) != 0);
    constexpr std::size_t kPiece = std::size_t{1} << 17;
    auto sink = std::make_unique<ReusedBuffer>();
    AgainstMemcpy(state, vintrel::FragmentSize(text, options), [&] {
        vintrel::THtmlStream stream(options, *sink);
        for (std::size_t at = 0; at < text.size(); at += kPiece)
            stream.Feed(std::string_view(text).substr(at, kPiece));
        stream.Finish();
    });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_Stream)
    ->ArgsProduct({{0, 1}})
    ->ArgNames({"all_flags"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The memcpy is the floor only when both buffers get pages of the same kind.
// By default every large buffer comes straight from the system and goes back
// to it when freed, so both land in fresh pages that the first write faults
// in (glibc would otherwise raise its mmap threshold after the first free and
// recycle mapped pages for one buffer and not the other). With --warm-pages
// both reuse pages that stay mapped, which leaves the page faults out.
void ChoosePages(int& argc, char** argv)
{
    bool warm = false;
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        if (std::string_view(argv[k]) == "--warm-pages")
            warm = true;
        else
            argv[kept++] = argv[k];
    }
    argc = kept;
#if defined(__GLIBC__)
    if (warm) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    } else {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
    }
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    ChoosePages(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
