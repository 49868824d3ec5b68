#pragma once

#include "ScreenFixture.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

// What a screen is lent, with the clients screen's shapes of entries and invoices. The clock
// stands at now0.
struct LibraryFixture : ScreenFixture
{
    static constexpr Instant now0 = 1'750'000'000;

    LibraryFixture() { clock.set(now0); }

    // A finished entry of `seconds` that ended an hour before now.
    TimeEntryPtr entry(const ProjectPtr& project, double seconds)
    {
        return finished(now0 - 3600 - seconds, now0 - 3600, project);
    }

    // An entry running on `project` since `secondsAgo`, adopted by the timer.
    TimeEntryPtr running(const ProjectPtr& project, double secondsAgo = 600)
    {
        return ScreenFixture::running(now0 - secondsAgo, project);
    }

    InvoicePtr invoice(const ClientPtr& client, const QString& number, Instant issueDate = now0)
    {
        return LibraryBuilder::invoice(number, client, issueDate, issueDate + 14 * 86400);
    }

    void bill(const TimeEntryPtr& entry, const InvoicePtr& invoice) { LibraryBuilder::bill({entry}, invoice); }

    void save() { context().save(); }

    // A window for sheets to open over, as an editor opens over its screen.
    QWidget host;

    template <class Editor, class Record>
    QPointer<Editor> openEditor(const Record& record)
    {
        host.show();
        QPointer<Editor> editor = new Editor(environment(), record, &host);
        editor->open();
        return editor;
    }

    // Lets the store's change signal, a screen's rebuild that follows it and the deletion of
    // retired widgets run, as the event loop would between two clicks.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the item titled `action` of a context menu, then lets the screen settle.
    static void choose(QMenu* menu, const QString& action)
    {
        for (QAction* item : menu->actions()) {
            if (item->text() == action)
                item->trigger();
        }
        menu->close();
        settle();
    }
};
