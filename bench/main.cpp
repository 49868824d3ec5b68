// The one entry point of pellwick_benchmarks: a widget application (offscreen) so fonts, PDF
// painting and screens work, then every registered benchmark. With ProgramRun's or ProgramTour's
// argument it is instead the program measured in a child process; with ProgramTable's it prints
// the program table.
#include "ProgramRun.h"
#include "ProgramTable.h"
#include "ProgramTour.h"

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
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.value(0) == QLatin1String(ProgramTour::tourArgument) ||
        arguments.value(0) == QLatin1String(ProgramTour::restoreArgument))
        return ProgramTour::runChild(arguments);
    if (arguments.value(0) == QLatin1String(ProgramTable::argument))
        return ProgramTable::run(arguments.mid(1));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
