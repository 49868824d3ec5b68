#include "app/LaunchOptions.h"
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellwick"));
    // Lets desktops match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.pellwick.Pellwick"));
    // Every window and dialog carries the program's mark.
    QApplication::setWindowIcon(AppMark::applicationIcon());
    // The program lives on in the tray when its windows close.
    QApplication::setQuitOnLastWindowClosed(false);

    FatalStop::setPresenter(&FatalDialog::show);

    // One program per library: a second launch shows the first one's main window and leaves.
    const QString dataFolder = AppPaths::dataFolder();
    QDir().mkpath(dataFolder);
    SingleInstanceGuard guard(QStringLiteral("Pellwick"), dataFolder);
    if (!guard.acquire()) {
        if (!guard.isHeldElsewhere())
            FatalStop::stop(guard.creationProblem());
        if (guard.activateRunningInstance())
            return 0;
        // Another login, or a program that no longer answers, has the library open.
        FatalStop::stop(QStringLiteral("Pellwick is already running with the library in %1. Quit it there first.")
                            .arg(QDir::toNativeSeparators(dataFolder)));
    }

    QuitSignalHandler quitOnSignals;
    Typography::applyInterfaceFont();
    PellwickApp pellwick(LaunchOptions::current());
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &pellwick, &PellwickApp::showMainWindow);
    pellwick.showScenes();
    return QApplication::exec();
}
