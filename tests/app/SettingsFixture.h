#pragma once

// The parts a settings window needs, each test with its own preferences file and an in-memory
// library, and an open panel that answers what the test says.

#include "app/FileDialogs.h"
#include "app/SettingsView.h"
#include "app/Updater.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <memory>

class AnsweringDialogs : public FileDialogs
{
public:
    QString openFile(QWidget*, const QString& message, const QStringList& nameFilters) override
    {
        ++opens;
        openMessage = message;
        filters = nameFilters;
        return answer;
    }

    QString saveFile(QWidget*, const QString& proposedName, const QStringList& nameFilters) override
    {
        ++saves;
        proposed = proposedName;
        filters = nameFilters;
        return answer;
    }

    // The path every panel returns; empty cancels.
    QString answer;
    int opens = 0;
    int saves = 0;
    QString openMessage;
    QString proposed;
    QStringList filters;
};

struct SettingsFixture
{
    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("Pellwick.conf"))};
    ProfileStore profiles{preferences};
    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    AnsweringDialogs dialogs;

    QString path(const QString& name) const { return folder.filePath(name); }
    LoginItem loginItem(const QString& name = QStringLiteral("autostart/pellwick.desktop")) const
    {
        return LoginItem(path(name), QStringLiteral("/opt/Pellwick Apps/pellwick"));
    }
    std::unique_ptr<SettingsView> window(const LoginItem& item, Updater* updater = nullptr)
    {
        return std::make_unique<SettingsView>(profiles, container->mainContext(), preferences, dialogs, item, updater);
    }
    std::unique_ptr<SettingsView> window() { return window(loginItem()); }
};
