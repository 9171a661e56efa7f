// The clipboard command on the real window (offscreen), against the toolkit's own
// floor: a bare setPlainText of the same fragment into a plain editor.
// x_floor is the command's time over the floor's; html_ms is how long a rich
// paste then waits for the HTML, which is built on request. Then the code block the
// command offers as HTML, on its own: x_fragment is its size over the fragment's.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <memory>

#include "VbaCorpus.h"
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Arg: corpus size in MB.
void BM_ClipboardCommand(benchmark::State& state)
{
    const std::string& source = vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0)));
    const QString sourceText = QString::fromStdString(source);
    const QString fragment = QString::fromStdString(
        vintrel::ConvertSourceToHtml(source, vintrel::TConvertOptions()) + "\r\n");

    vintrel::TfrmMain window;
    window.show();
    QPlainTextEdit floor;
    floor.setFont(window.mmoHTML->font());
    floor.setLineWrapMode(QPlainTextEdit::NoWrap);
    floor.show();

    using Clock = std::chrono::steady_clock;
    double commandTime = 0, floorTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::clipboard()->setText(sourceText);
        window.mmoHTML->ClearLines();
        floor.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const auto t0 = Clock::now();
        window.cmdConvertClip->click();
        const auto t1 = Clock::now();
        floor.setPlainText(fragment);
        const auto t2 = Clock::now();

        commandTime += Seconds(t1 - t0);
        floorTime += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    if (QApplication::clipboard()->text() != fragment)
        state.SkipWithError("the clipboard does not hold the fragment");
    // What a rich paste then waits for: the block, built on its request.
    const auto asked = Clock::now();
    const QByteArray html = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/html"));
    state.counters["html_ms"] = Seconds(Clock::now() - asked) * 1000;
    if (!html.startsWith("<div"))
        state.SkipWithError("the clipboard's HTML is no code block");

    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
    state.counters["out_MB"] = static_cast<double>(fragment.size()) / (1 << 20);
    state.counters["floor_ms"] = floorTime * 1000 / static_cast<double>(state.iterations());
    state.counters["x_floor"] = commandTime / floorTime;
}

BENCHMARK(BM_ClipboardCommand)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Arg: corpus size in MB.
void BM_HtmlBlock(benchmark::State& state)
{
    const std::string fragment = vintrel::ConvertSourceToHtml(
        vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0))), vintrel::TConvertOptions());
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string block = vintrel::HtmlBlock(fragment);
        size = block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fragment.size()));
    state.counters["fragment_MB"] = static_cast<double>(fragment.size()) / (1 << 20);
    state.counters["block_MB"] = static_cast<double>(size) / (1 << 20);
    state.counters["x_fragment"] = static_cast<double>(size) / static_cast<double>(fragment.size());
}

BENCHMARK(BM_HtmlBlock)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond);

}  // namespace
