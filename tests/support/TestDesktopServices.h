#pragma once

#include "platform/gui/DesktopServices.h"

#include <QList>
#include <QString>
#include <QStringList>

// A desktop for tests: it records what the program asked for and answers the save and open
// panels with what the test says, without showing a window or starting a program.
class TestDesktopServices : public DesktopServices
{
public:
    struct Panel
    {
        enum Kind { save, open } kind;
        // The proposed file name of a save panel, the message of an open panel.
        QString text;
        QStringList nameFilters;
        FileKind fileKind;
    };

    bool openFile(const QString& path) override
    {
        openedFiles.append(path);
        return opensFiles;
    }
    // Answers at once.
    void revealInFileManager(const QString& path, QObject* context, std::function<void(bool shown)> done) override
    {
        revealedFiles.append(path);
        if (context && done)
            done(fileManagerAnswers);
    }
    void copyToClipboard(const QString& text) override { copiedTexts.append(text); }
    QString askSavePath(QWidget*, FileKind kind, const QString& proposedName, const QStringList& nameFilters) override
    {
        panels.append({Panel::save, proposedName, nameFilters, kind});
        if (whilePanelShows)
            whilePanelShows();
        return answer;
    }
    QString askOpenPath(QWidget*, FileKind kind, const QString& message, const QStringList& nameFilters) override
    {
        panels.append({Panel::open, message, nameFilters, kind});
        if (whilePanelShows)
            whilePanelShows();
        return answer;
    }

    // The path every panel returns; empty cancels.
    QString answer;
    // Runs while a panel is asked, before it answers: what the user or the program does meanwhile.
    std::function<void()> whilePanelShows;
    // Whether opening a file and revealing one find a program that answers.
    bool opensFiles = true;
    bool fileManagerAnswers = true;

    QStringList openedFiles;
    QStringList revealedFiles;
    QStringList copiedTexts;
    QList<Panel> panels;
};
