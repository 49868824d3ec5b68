#include "app/LaunchOptions.h"
#include "app/PellwickApp.h"
#include "platform/gui/QuitSignalHandler.h"
#include "platform/gui/SingleInstanceGuard.h"
#include "ui/AppMark.h"
#include "ui/Typography.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellwick"));
    // Every window and dialog carries the program's mark.
    QApplication::setWindowIcon(AppMark::applicationIcon());
    // The program lives on in the tray when its windows close.
    QApplication::setQuitOnLastWindowClosed(false);

    // One program per user: a second launch shows the first one's main window and leaves.
    SingleInstanceGuard guard(QStringLiteral("Pellwick"));
    if (!guard.acquire()) {
        if (guard.activateRunningInstance())
            return 0;
        std::fputs("Pellwick is already running but does not answer.\n", stderr);
        return 1;
    }

    QuitSignalHandler quitOnSignals;
    Typography::applyInterfaceFont();
    PellwickApp pellwick(LaunchOptions::current());
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &pellwick, &PellwickApp::showMainWindow);
    pellwick.showScenes();
    return QApplication::exec();
}
