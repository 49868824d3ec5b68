#include "ProgramRun.h"

#include "StallMeter.h"
#include "app/LaunchOptions.h"
#include "app/MainWindow.h"
#include "app/PellwickApp.h"
#include "exchange/AutoBackup.h"
#include "menubar/MenuBarPanel.h"
#include "model/ModelContainer.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

double peakResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void report(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace

ProgramRun::Figures ProgramRun::measure(const QString& library)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/Pellwick"));
    QFile::copy(library, data + QStringLiteral("/Pellwick/Pellwick.sqlite"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    Figures figures;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(argument)});
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(60'000) && !child.canReadLine())
            break;
        const QList<QByteArray> words = child.readLine().trimmed().split(' ');
        const double value = words.value(1).toDouble();
        if (words[0] == "mainWindow") {
            figures.mainWindowMs = double(clock.nsecsElapsed()) / 1e6;
            figures.mainWindowCpuMs = value;
        }
        else if (words[0] == "mainWindowFaults")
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
    }
    child.waitForFinished(-1);
    return figures;
}

int ProgramRun::runChild(bool startOnly)
{
    QApplication::setApplicationName(QStringLiteral("Pellwick"));
    QApplication::setQuitOnLastWindowClosed(false);
    Preferences::standard().setValue(PreferenceKey::didOnboard, true);
    Preferences::standard().setValue(PreferenceKey::weeklyGoalHours, 40);
    Typography::applyInterfaceFont();

    PellwickApp program(LaunchOptions(QApplication::arguments(), QProcessEnvironment::systemEnvironment()));
    program.showScenes();
    QApplication::processEvents();
    program.mainWindow().repaint();
    report("mainWindow", double(std::clock()) * 1000.0 / CLOCKS_PER_SEC);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report("mainWindowFaults", double(usage.ru_minflt + usage.ru_majflt));
    // Ends here, so the counts hold start-up only and not a million records being freed.
    if (startOnly)
        std::_Exit(0);

    // The panel as the tray opens it, then the check the snapshot timer runs.
    MenuBarPanel panel(program.screenEnvironment());
    panel.show();
    QApplication::processEvents();
    report("peakMB", peakResidentMB());

    // The longest stall of the main thread during the snapshot; first the same second without a
    // snapshot: what the machine's load alone costs.
    {
        StallMeter idle;
        QEventLoop second;
        QTimer::singleShot(1000, &second, &QEventLoop::quit);
        idle.start();
        second.exec();
        idle.stop();
        report("idleStallMs", idle.longestWallMs);
    }
    StallMeter meter;
    QElapsedTimer snapshot;
    snapshot.start();
    meter.start();
    AutoBackup* backup = program.autoBackup();
    QEventLoop checked;
    QObject::connect(backup, &AutoBackup::checkFinished, &checked, &QEventLoop::quit);
    backup->runAutoBackupCheck();
    checked.exec();
    meter.stop();
    report("snapshotMs", double(snapshot.nsecsElapsed()) / 1e6);
    report("longestStallMs", meter.longestWallMs);
    report("longestStallCpuMs", meter.longestCpuMs);
    report("peakAfterSnapshotMB", peakResidentMB());
    return 0;
}
