// The rendered preview: what one render of a fragment's first part costs, by
// its size (beyond the bound only the bound is rendered), and the clipboard
// command on a 10 MB result with the preview off and on, the latter until the
// view has caught up; HTML that Qt's own reading lays out slowly or never,
// broken HTML drawn at random, and the markup alone.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "VbaCorpus.h"
#include "convert/HtmlConverter.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"
#include "model/PreviewMarkup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

const std::string& Fragment()
{
    static const std::string fragment =
        vintrel::ConvertSourceToHtml(vintrel::bench::VbaCorpus(10), vintrel::TConvertOptions()) + "\r\n";
    return fragment;
}

// Arg: KB of HTML rendered.
void BM_Render(benchmark::State& state)
{
    const std::string html = Fragment().substr(0, static_cast<std::size_t>(state.range(0)) << 10);
    vintrel::TPreview preview;
    preview.resize(400, 400);
    preview.show();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        preview.Render(html);
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
    const std::size_t rendered = std::min(html.size(), vintrel::kPreviewBytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rendered));
}

BENCHMARK(BM_Render)
    ->RangeMultiplier(4)
    ->Range(32, 2048)
    ->ArgName("KB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// What the area may hold beyond a fragment, by shape: nesting, tables,
// pictures and sizes that Qt lays out in time that grows with their square,
// exponentially or without end; for the preview, text.
std::string Repeated(std::string_view piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

struct Shape {
    const char* name;
    std::string html;
};

const std::vector<Shape>& Shapes()
{
    constexpr std::size_t kFull = vintrel::kPreviewBytes;
    static const std::vector<Shape> shapes = {
        {"tables 20 deep", Repeated("<table><tr><td>", 20 * 15)},
        {"tables 3000 deep", Repeated("<table><tr><td>", 3000 * 15)},
        {"<b> 128 KB", Repeated("<b>", kFull)},
        {"<div> 128 KB", Repeated("<div>", kFull)},
        {"<ul><li> 128 KB", Repeated("<ul><li>", kFull)},
        {"<h1> 128 KB", Repeated("<h1>x", kFull)},
        {"<p><div> 128 KB", Repeated("<p><div>x", kFull)},
        {"2000 cells", "<table>" + Repeated("<tr><td>a</td><td>b</td></tr>", 2000 * 15) + "</table>"},
        {"64 deep, closed, 128 KB", Repeated(Repeated("<b>", 64 * 3) + "x<br>" + Repeated("</b>", 64 * 4), kFull)},
        {"<img> 128 KB", Repeated("<img src=x>", kFull)},
        {"one word of 128 KB", Repeated("x", kFull)},
        {"words of 4 K characters", Repeated(std::string(4096, 'x') + " ", kFull)},
        {"lines of 4 K characters", Repeated(std::string(4096, 'x') + "<br>", kFull)},
        {"100 KB of a fragment, then 1800 cells",
         Fragment().substr(0, Fragment().rfind("<br>", 100 << 10) + 4) + "<table>" +
             Repeated("<tr><td>a</td><td>b</td></tr>", 900 * 29) + "</table>"},
        {"<style> 128 KB", Repeated("<style>b{color:red}</style>x", kFull)},
        {"margins of 9000000 px, twice", Repeated("<p style=\"margin-top:9000000px\">x</p>", 2)},
        {"margins of 9000000 px, 128 KB", Repeated("<p style=\"margin-top:9000000px\">x</p>", kFull)},
        {"quoted tables 40 deep", Repeated("<\"table\"><'tr'><&#116;d>", 40)},
        {"10,000 quoted pictures", Repeated("<\"img\">", 10000 * 7)},
        {"<b><i> 128 KB deep", Repeated("<b><i>", kFull)},
        {"a run per character, 128 KB", Repeated("<b>x</b><i>y</i>", kFull)},
        {"128 KB of ampersands", Repeated("&", kFull)},
    };
    return shapes;
}

void BM_RenderNested(benchmark::State& state)
{
    const Shape& shape = Shapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(shape.name);
    vintrel::TPreview preview;
    preview.resize(400, 400);
    preview.show();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        preview.Render(shape.html);
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

BENCHMARK(BM_RenderNested)
    ->DenseRange(0, 21)
    ->ArgName("shape")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Broken HTML as it comes: documents of up to 140 KB drawn at random from
// pieces of tags, a few of them dominating each document. The figure to
// watch is the slowest render ("worst_ms"), which must stay a fraction of a
// second.
void BM_RenderRandom(benchmark::State& state)
{
    static const char* const kPieces[] = {"<table>",
                                          "<tr>",
                                          "<td>",
                                          "</td>",
                                          "</tr>",
                                          "</table>",
                                          "<b>",
                                          "</b>",
                                          "<div>",
                                          "</div>",
                                          "<li>",
                                          "<ul>",
                                          "</ul>",
                                          "<p>",
                                          "<option>",
                                          "<dd>",
                                          "<dl>",
                                          "<img src=x>",
                                          "<style>",
                                          "</style>",
                                          "<script>",
                                          "</script>",
                                          "<title>",
                                          "</title>",
                                          "<!--",
                                          "-->",
                                          "x",
                                          "xxxxxxxx",
                                          " ",
                                          "&nbsp;",
                                          "<br>",
                                          "< b>",
                                          "</i>",
                                          "<h1>",
                                          "<pre>",
                                          "<th>",
                                          "<font color=red>",
                                          "</font>",
                                          "<span>",
                                          "<a href=x>",
                                          "</a>",
                                          "日本",
                                          "<select>"};
    std::mt19937 random(12345);
    std::vector<std::string> documents;
    for (int n = 0; n < state.range(0); ++n) {
        std::size_t favourite[4];
        for (std::size_t& piece : favourite)
            piece = random() % std::size(kPieces);
        const std::size_t size = 1000 + random() % 140000;
        std::string html;
        while (html.size() < size)
            html += kPieces[random() % 3 == 0 ? random() % std::size(kPieces) : favourite[random() % 4]];
        documents.push_back(std::move(html));
    }
    vintrel::TPreview preview;
    preview.resize(400, 400);
    preview.show();
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const std::string& html : documents) {
            const auto start = Clock::now();
            preview.Render(html);
            QCoreApplication::processEvents();
            worst = std::max(worst, Seconds(Clock::now() - start));
        }
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
    state.counters["worst_ms"] = worst * 1000;
}

BENCHMARK(BM_RenderRandom)
    ->Arg(200)
    ->ArgName("documents")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The markup alone, for 128 KB of the fragment and for the shapes above.
void BM_PreviewMarkup(benchmark::State& state)
{
    const std::string html = state.range(0) < 0 ? Fragment().substr(0, vintrel::kPreviewBytes)
                                                : Shapes()[static_cast<std::size_t>(state.range(0))].html;
    state.SetLabel(state.range(0) < 0 ? "128 KB of a fragment"
                                      : Shapes()[static_cast<std::size_t>(state.range(0))].name);
    for (auto _ : state)
        benchmark::DoNotOptimize(vintrel::PreviewMarkup(html));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(html.size()));
}

BENCHMARK(BM_PreviewMarkup)->Arg(-1)->Arg(20)->ArgName("shape")->Unit(benchmark::kMillisecond);

// Arg: 1 with the preview shown. The time runs until the view shows the result.
void BM_CommandWithPreview(benchmark::State& state)
{
    const QString source = QString::fromStdString(vintrel::bench::VbaCorpus(10));
    vintrel::TfrmMain window;
    window.show();
    if (state.range(0) != 0)
        window.mnuPreview->trigger();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        state.PauseTiming();
        QApplication::clipboard()->setText(source);
        window.mmoHTML->ClearLines();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const auto t0 = Clock::now();
        window.cmdConvertClip->click();
        // The view follows once the area has been still for its delay; that
        // wait is the user's, not work, and is left out.
        window.htmPreview->RenderNow();
        QCoreApplication::processEvents();
        state.SetIterationTime(Seconds(Clock::now() - t0));
    }
}

BENCHMARK(BM_CommandWithPreview)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("preview")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
