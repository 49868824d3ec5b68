#pragma once

// The parts a settings window needs, each test with its own preferences file and an in-memory
// library, and a desktop that answers the panels with what the test says.

#include "LibraryBuilder.h"
#include "TestDesktopServices.h"

#include "app/SettingsView.h"
#include "app/Updater.h"
#include "model/ProfileStore.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

struct SettingsFixture : LibraryBuilder
{
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    ProfileStore profiles{preferences};
    TestDesktopServices desktop;

    QString path(const QString& name) const { return folder.filePath(name); }
    LoginItem loginItem(const QString& name = QStringLiteral("autostart/pellwick.desktop")) const
    {
        return LoginItem(path(name), QStringLiteral("/opt/Pellwick Apps/pellwick"));
    }
    std::unique_ptr<SettingsView> window(const LoginItem& item, Updater* updater = nullptr)
    {
        return std::make_unique<SettingsView>(profiles, context(), preferences, desktop, item, updater);
    }
    std::unique_ptr<SettingsView> window() { return window(loginItem()); }
};
