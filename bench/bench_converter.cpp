// Converter throughput on generated VBA-like modules, with two yardsticks taken
// in the same iterations: a memcpy of as many bytes as the fragment has into
// freshly allocated memory (what any converter must at least pay), and the
// plain reference converter. x_memcpy is converter time over memcpy time,
// ref_speedup reference time over converter time.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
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

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Args: corpus size in MB, and 0 for the default options or 1 for every flag.
void BM_Convert(benchmark::State& state)
{
    const std::string& text = vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0)));
    const TConvertOptions options = Options(state.range(1) != 0);
    const std::size_t fragmentSize = vintrel::FragmentSize(text, options);
    const std::string memcpySource(fragmentSize, 'x');
    if (vintrel::ConvertSourceToHtml(text, options) != vintrel::reference::ConvertSourceToHtml(text, options)) {
        state.SkipWithError("fast and reference converters differ");
        return;
    }

    using Clock = std::chrono::steady_clock;
    double converterTime = 0, memcpyTime = 0, referenceTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string html = vintrel::ConvertSourceToHtml(text, options);
        benchmark::DoNotOptimize(html.data());
        const auto t1 = Clock::now();
        std::unique_ptr<char[]> copy(new char[fragmentSize]);
        std::memcpy(copy.get(), memcpySource.data(), fragmentSize);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        std::string slow = vintrel::reference::ConvertSourceToHtml(text, options);
        benchmark::DoNotOptimize(slow.data());
        const auto t3 = Clock::now();

        converterTime += Seconds(t1 - t0);
        memcpyTime += Seconds(t2 - t1);
        referenceTime += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t1 - t0));
    }

    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["out_MB"] = static_cast<double>(fragmentSize) / (1 << 20);
    state.counters["memcpy_MB/s"] =
        static_cast<double>(fragmentSize) * static_cast<double>(state.iterations()) / memcpyTime / (1 << 20);
    state.counters["x_memcpy"] = converterTime / memcpyTime;
    state.counters["ref_speedup"] = referenceTime / converterTime;
}

BENCHMARK(BM_Convert)
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->ArgNames({"MB", "all_flags"})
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
