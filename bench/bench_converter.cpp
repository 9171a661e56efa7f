// Converter throughput on generated VBA-like modules, with two yardsticks taken
// in the same iterations: a memcpy of as many bytes as the fragment has into
// freshly allocated memory (what any converter must at least pay), and the
// plain reference converter.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "ReferenceConverter.h"
#include "convert/HtmlConverter.h"

namespace {

using vintrel::TConvertOptions;

// Code as it comes out of a code window: procedures with indented bodies
// (mostly blanks, some modules with tabs), comments in Japanese and English,
// string literals with quotes and ampersands, comparisons, CR LF line ends.
class CorpusWriter {
public:
    explicit CorpusWriter(std::uint32_t seed) : rng_(seed) {}

    std::string Write(std::size_t targetBytes)
    {
        std::string out;
        out.reserve(targetBytes + 4096);
        while (out.size() < targetBytes)
            Module(out);
        return out;
    }

private:
    void Module(std::string& out)
    {
        useTabs_ = Pick(5) == 0;
        out += "Attribute VB_Name = \"Module" + std::to_string(Pick(100)) + "\"\r\n";
        out += "Option Explicit\r\n\r\n";
        out += "' ----------------------------------------------------------------\r\n";
        out += "' " + Comment() + "\r\n";
        out += "' ----------------------------------------------------------------\r\n\r\n";
        for (int k = 3 + Pick(8); k > 0; --k)
            Procedure(out);
    }

    void Procedure(std::string& out)
    {
        static constexpr std::array<const char*, 4> kFunctions = {
            "Public Function Calc", "Private Function Find", "Public Function Is", "Function Get"};
        static constexpr std::array<const char*, 4> kSubs = {
            "Private Sub Update", "Public Sub Export", "Sub Load", "Private Sub cmd"};
        const bool isFunction = Pick(2) == 0;
        out += "' " + Comment() + "\r\n";
        out += std::string(isFunction ? PickOf(kFunctions) : PickOf(kSubs)) + Name() +
               "(ByVal rowIndex As Long, ByRef target As String)" + (isFunction ? " As Boolean" : "") + "\r\n";
        Line(out, 1, "Dim i As Long, total As Currency");
        Line(out, 1, "Dim rs As DAO.Recordset ' " + Comment());
        Line(out, 1, "");
        Block(out, 1, 2);
        Line(out, 1, "");
        Line(out, 1, "Exit " + std::string(isFunction ? "Function" : "Sub"));
        out += "End " + std::string(isFunction ? "Function" : "Sub") + "\r\n\r\n";
    }

    void Block(std::string& out, int depth, int nesting)
    {
        for (int k = 2 + Pick(6); k > 0; --k) {
            switch (Pick(nesting > 0 ? 9 : 6)) {
            case 0:
                Line(out, depth, "' " + Comment());
                break;
            case 1:
                Line(out, depth, "MsgBox \"" + Japanese() + ": \" & CStr(total) & \" 件\", vbInformation, \"確認\"");
                break;
            case 2:
                Line(out, depth, "total = total + rs!Amount * 1.08 ' " + Comment());
                break;
            case 3:
                Line(out, depth, "target = Replace(target, \"<\", \"&lt;\") & Format$(Now, \"yyyy/mm/dd\")");
                break;
            case 4:
                Line(out, depth, "Call " + Name() + "(rowIndex + " + std::to_string(Pick(50)) + ", target)");
                break;
            case 5:
                Line(out, depth, "Debug.Print \"Row \" & i & \" = \" & rs.Fields(\"" + Name() + "\").Value");
                break;
            case 6:
                Line(out, depth, "For i = 1 To rs.RecordCount");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "Next i");
                break;
            case 7:
                Line(out, depth, "If total >= 1000 And i <> 0 Then");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "Else");
                Line(out, depth + 1, "target = \"\" ' 空にする");
                Line(out, depth, "End If");
                break;
            default:
                Line(out, depth, "With rs");
                Line(out, depth + 1, ".MoveNext");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "End With");
                break;
            }
        }
    }

    void Line(std::string& out, int depth, const std::string& body)
    {
        if (!body.empty())
            out.append(useTabs_ ? static_cast<std::size_t>(depth) : static_cast<std::size_t>(depth) * 4,
                       useTabs_ ? '\t' : ' ');
        out += body;
        out += "\r\n";
    }

    std::string Comment()
    {
        static constexpr std::array<const char*, 6> kComments = {
            "売上データを月ごとに集計する", "TODO: handle the empty recordset", "顧客コードが空の行は読み飛ばす",
            "Returns True when the row was written", "税込み金額 (10% / 8%) を計算", "don't touch: used by Form1"};
        return PickOf(kComments);
    }

    std::string Japanese()
    {
        static constexpr std::array<const char*, 4> kTexts = {"処理が完了しました", "該当するデータがありません",
                                                              "ファイルを保存しますか？", "エラーが発生しました"};
        return PickOf(kTexts);
    }

    std::string Name()
    {
        static constexpr std::array<const char*, 6> kNames = {"Total", "Customer", "Invoice", "Row", "Sheet", "Order"};
        return PickOf(kNames);
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    template <std::size_t N>
    const char* PickOf(const std::array<const char*, N>& items)
    {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
    }

    std::mt19937 rng_;
    bool useTabs_ = false;
};

const std::string& Corpus(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> corpora;
    auto [it, fresh] = corpora.try_emplace(megabytes);
    if (fresh)
        it->second = CorpusWriter(1997).Write(megabytes << 20);
    return it->second;
}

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
    const std::string& text = Corpus(static_cast<std::size_t>(state.range(0)));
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
