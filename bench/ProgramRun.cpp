/*
 * Measures one run of the whole program. The parent side starts a ProgramChild with the run
 * argument and fills Figures from the lines it prints. The child side starts the program and
 * reports start-up processor time and page faults. Unless it stops there, it then opens the tray
 * panel, meters an idle second and one automatic snapshot check with StallMeter, and reports peak
 * memory before and after.
 */
#include "ProgramRun.h"

#include "ProgramChild.h"
#include "StallMeter.h"
#include "app/MainWindow.h"
#include "app/PellwickApp.h"
#include "exchange/AutoBackup.h"
#include "menubar/MenuBarPanel.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

ProgramRun::Figures ProgramRun::measure(const QString& library)
{
    Figures figures;
    ProgramChild child(library);
    // Each line is "name value"; unknown names are ignored, and a missing value reads as 0.
    child.run({QString::fromLatin1(argument)}, [&figures](const QByteArray& line, double ms) {
        const QByteArrayList words = line.split(' ');
        const double value = words.value(1).toDouble();
        // For mainWindow, the parent's arrival time is the wall figure and the printed value is
        // the child's processor time.
        if (words[0] == "mainWindow") {
            figures.mainWindowMs = ms;
            figures.mainWindowCpuMs = value;
        } else if (words[0] == "mainWindowFaults")
            figures.mainWindowFaults = value;
        else if (words[0] == "snapshotMs")
            figures.snapshotMs = value;
        else if (words[0] == "longestStallMs")
            figures.longestStallMs = value;
        else if (words[0] == "longestStallCpuMs")
            figures.longestStallCpuMs = value;
        else if (words[0] == "idleStallMs")
            figures.idleStallMs = value;
        else if (words[0] == "peakMB")
            figures.peakMB = value;
        else if (words[0] == "peakAfterSnapshotMB")
            figures.peakAfterSnapshotMB = value;
    });
    return figures;
}

int ProgramRun::runChild(bool startOnly)
{
    const std::unique_ptr<PellwickApp> started = ProgramChild::startProgram();
    PellwickApp& program = *started;
    // std::clock gives the process's processor time since it started, converted to milliseconds
    // here.
    ProgramChild::report("mainWindow", double(std::clock()) * 1000.0 / CLOCKS_PER_SEC);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Minor and major page faults together, counted since the process started.
    ProgramChild::report("mainWindowFaults", double(usage.ru_minflt + usage.ru_majflt));
    // Ends here, so the counts hold start-up only and not a million records being freed.
    if (startOnly)
        std::_Exit(0);

    // The panel as the tray opens it, then the check the snapshot timer runs.
    MenuBarPanel panel(program.screenEnvironment());
    panel.show();
    QApplication::processEvents();
    ProgramChild::report("peakMB", ProgramChild::peakResidentMB());

    // The longest stall of the main thread during the snapshot; first the same second without a
    // snapshot: what the machine's load alone costs.
    {
        // A baseline: the meter runs over one second of the event loop with nothing else to do.
        StallMeter idle;
        QEventLoop second;
        QTimer::singleShot(1000, &second, &QEventLoop::quit);
        idle.start();
        second.exec();
        idle.stop();
        ProgramChild::report("idleStallMs", idle.longestWallMs);
    }
    StallMeter meter;
    QElapsedTimer snapshot;
    snapshot.start();
    meter.start();
    AutoBackup* backup = program.autoBackup();
    QEventLoop checked;
    // The nested loop keeps the main thread running events, with the meter watching, until
    // checkFinished quits it.
    QObject::connect(backup, &AutoBackup::checkFinished, &checked, &QEventLoop::quit);
    backup->runAutoBackupCheck();
    checked.exec();
    meter.stop();
    ProgramChild::report("snapshotMs", double(snapshot.nsecsElapsed()) / 1e6);
    ProgramChild::report("longestStallMs", meter.longestWallMs);
    ProgramChild::report("longestStallCpuMs", meter.longestCpuMs);
    // Uses peak rather than current memory, so the figure covers the snapshot's high point.
    ProgramChild::report("peakAfterSnapshotMB", ProgramChild::peakResidentMB());
    return 0;
}
