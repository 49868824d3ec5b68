// The one entry point of pellwick_benchmarks: a widget application (offscreen) so fonts, PDF
// painting and screens work, then every registered benchmark. With ProgramRun's argument it is
// instead the program measured in a child process.
#include "ProgramRun.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], ProgramRun::argument) == 0)
        return ProgramRun::runChild();
    if (argc > 1 && std::strcmp(argv[1], ProgramRun::startArgument) == 0)
        return ProgramRun::runChild(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
