// The entry point the window benchmarks share: the real window needs an
// application set up as the program sets up its own, on no display.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/AppSetup.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vintrel::SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
