#include "BuildInfo.h"
#include "app/CommandLine.h"
#include "app/LaunchOptions.h"
#include "app/LoginItem.h"
#include "app/PellwickApp.h"
#include "platform/AppPaths.h"
#include "platform/FatalStop.h"
#include "platform/gui/FatalDialog.h"
#include "platform/gui/QuitSignalHandler.h"
#include "platform/gui/SingleInstanceGuard.h"
#include "ui/AppMark.h"
#include "ui/Typography.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // Help and the version are answered before the desktop is asked for: they need no display
    // and touch no file.
    if (const CommandLine early(CommandLine::arguments(argc, argv)); early.answersItself())
        return early.answer();

    QApplication app(argc, argv);
    // Qt has taken its own options out; what is left must be ours.
    if (const CommandLine commandLine(QCoreApplication::arguments()); commandLine.isRefused())
        return commandLine.answer();

    QApplication::setApplicationName(QStringLiteral("Pellwick"));
    // Lets desktops match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildInfo::applicationId));
    // Every window and dialog carries the program's mark.
    QApplication::setWindowIcon(AppMark::applicationIcon());
    // The program lives on in the tray when its windows close.
    QApplication::setQuitOnLastWindowClosed(false);

    FatalStop::setPresenter(&FatalDialog::show);

    const LaunchOptions options = LaunchOptions::current();
    // One program per library: a second launch shows the first one's main window and leaves. The
    // sample library lives in memory and touches no folder of the real one: one demo per login.
    const QString dataFolder = options.isDemo() ? QString() : AppPaths::dataFolder();
    if (!options.isDemo())
        QDir().mkpath(dataFolder);
    SingleInstanceGuard guard(options.isDemo() ? QStringLiteral("PellwickDemo") : QStringLiteral("Pellwick"),
                              dataFolder);
    if (!guard.acquire()) {
        if (!guard.isHeldElsewhere())
            FatalStop::stop(guard.creationProblem());
        if (guard.activateRunningInstance())
            return 0;
        // Another login, or a program that no longer answers, has the library open.
        FatalStop::stop(
            options.isDemo()
                ? QStringLiteral("Pellwick is already running with the sample library. Quit it there first.")
                : QStringLiteral("Pellwick is already running with the library in %1. Quit it there first.")
                      .arg(QDir::toNativeSeparators(dataFolder)));
    }
    if (!options.isDemo())
        LoginItem::standard().replaceEarlierEntry(LoginItem::earlierFilePath());

    QuitSignalHandler quitOnSignals;
    Typography::applyInterfaceFont();
    PellwickApp pellwick(options);
    QObject::connect(&quitOnSignals, &QuitSignalHandler::quitRequested, &pellwick, &PellwickApp::setQuitUnattended);
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &pellwick, &PellwickApp::showMainWindow);
    pellwick.showWindows();
    return QApplication::exec();
}
