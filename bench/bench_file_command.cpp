// The file command's steps on the real window (offscreen) for a file whose text
// fits the output area and one whose fragment does not: where the time goes
// before a large file is shown or refused.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "VbaCorpus.h"
#include "convert/ConversionCommands.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"
#include "shared/Errors.h"

namespace {

// Answers the open dialog with one file and does everything else on the window.
class TChosenFileHost final : public vintrel::IConversionHost {
public:
    TChosenFileHost(vintrel::TfrmMain& window, std::string path) : host_(window), path_(std::move(path)) {}

    bool ClipboardHasText() override { return host_.ClipboardHasText(); }
    std::string ClipboardText() override { return host_.ClipboardText(); }
    void ClearOutput() override { host_.ClearOutput(); }
    void AppendOutputLine(std::string_view utf8) override { host_.AppendOutputLine(utf8); }
    void SelectAllAndCopyText() override { host_.SelectAllAndCopyText(); }
    void SelectAllAndCopyTextAndHtml() override { host_.SelectAllAndCopyTextAndHtml(); }
    void CopyToClipboard(std::string_view utf8) override { host_.CopyToClipboard(utf8); }
    std::string ReadTextFile(const std::string& path) override { return host_.ReadTextFile(path); }
    std::size_t OutputCapacity() override { return host_.OutputCapacity(); }
    vintrel::TConvertOptions Options() override { return host_.Options(); }
    bool StripHeader() override { return host_.StripHeader(); }
    // Returning true with the stored path stands for a user who picked a file, so the command runs
    // on without a dialog that would wait for input.
    bool ExecuteOpenDialog(std::string& path) override
    {
        path = path_;
        return true;
    }
    // The two wait calls are the exception to the forwarding: they stop here, so nothing host_
    // would do for them enters the measured time.
    void BeginWait() override {}
    void EndWait() override {}

private:
    vintrel::TQtConversionHost host_;
    std::string path_;
};

// Gives fractional seconds, the unit SetIterationTime expects: 1500 ms becomes 1.5.
double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Arg: file size in MB of the VBA corpus.
void BM_FileCommand(benchmark::State& state)
{
    const std::string& source = vintrel::bench::VbaCorpus(static_cast<std::size_t>(state.range(0)));
    // Removes the directory and the file in it when the function returns, so it has to outlive the
    // loop, which converts the same file in each iteration.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("module.bas"));
    {
        // The inner scope closes the file, which flushes QFile's buffer, before the command reads
        // it by path.
        QFile file(path);
        // A short write counts as a failure too; otherwise a full disk would leave a smaller file
        // to be timed under the wrong size.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(source.data(), static_cast<qint64>(source.size())) != static_cast<qint64>(source.size())) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }

    vintrel::TfrmMain window;
    window.show();
    // Declared after the window it works on, so it is destroyed first.
    TChosenFileHost host(window, path.toStdString());
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the area of the previous iteration's result and handles the pending events
        // outside the timed span, so that each iteration starts alike.
        window.mmoHTML->ClearLines();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        try {
            vintrel::ConvertFile(host);
        } catch (const vintrel::EOutOfCapacity&) {
            // A refusal is a result to be timed, not an error: it is caught inside the loop so
            // that SetIterationTime is still reached. Other exceptions are not caught here.
            refused = true;
        }
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
    }
    state.counters["refused"] = refused ? 1 : 0;
}

BENCHMARK(BM_FileCommand)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->ArgName("MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
