/*
 * Runs the program in a child of this executable and measures it. The parent side builds a
 * temporary home with the library copied in, starts the child with that home in its environment,
 * and hands each line the child writes to stdout to a callback, together with the line's arrival
 * time. The child side starts the program, prints figures through report, and reads its memory
 * from /proc.
 */
#include "ProgramChild.h"

#include "app/LaunchOptions.h"
#include "app/MainWindow.h"
#include "app/PellwickApp.h"
#include "platform/Preferences.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

// Reads a line such as "VmHWM:   123456 kB" and returns 123456 / 1024 ≈ 120.6 MB. Returns 0 when
// the file cannot be read or the key is absent.
double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

ProgramChild::ProgramChild(const QString& library)
{
    const QString folder = m_home.filePath(QStringLiteral("data/Pellwick"));
    QDir().mkpath(folder);
    if (!library.isEmpty())
        QFile::copy(library, folder + QStringLiteral("/Pellwick.sqlite"));
}

void ProgramChild::run(const QStringList& arguments, const std::function<void(const QByteArray& line, double ms)>& line)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Only stdout is read as lines; stderr goes straight to the parent's.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Loops while the child runs or lines are still buffered, so lines printed just before it
    // ended are still read. It gives up after 600 s without output.
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(600'000) && !child.canReadLine())
            break;
        // ms is when the parent read the line, counted from just before the child started.
        line(child.readLine().trimmed(), double(clock.nsecsElapsed()) / 1e6);
    }
    child.waitForFinished(-1);
    m_endedMs = double(clock.nsecsElapsed()) / 1e6;
}

std::unique_ptr<PellwickApp> ProgramChild::startProgram()
{
    QApplication::setApplicationName(QStringLiteral("Pellwick"));
    // Closing the main window leaves the program running, which the tour relies on when it hides
    // the window.
    QApplication::setQuitOnLastWindowClosed(false);
    Preferences::standard().setValue(PreferenceKey::didOnboard, true);
    Preferences::standard().setValue(PreferenceKey::weeklyGoalHours, 40);
    Typography::applyInterfaceFont();

    auto program = std::make_unique<PellwickApp>(
        LaunchOptions(QApplication::arguments(), QProcessEnvironment::systemEnvironment()));
    program->showWindows();
    // Pending events run first and repaint paints at once, so the window is painted by the time
    // this returns.
    QApplication::processEvents();
    program->mainWindow().repaint();
    return program;
}

void ProgramChild::report(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
    // stdout to a pipe is fully buffered, so each figure is flushed to reach the parent as it is
    // printed.
    std::fflush(stdout);
}

double ProgramChild::peakResidentMB()
{
    return statusMB("VmHWM:");
}

double ProgramChild::residentMB()
{
    return statusMB("VmRSS:");
}
