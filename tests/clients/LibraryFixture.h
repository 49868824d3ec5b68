#pragma once

#include "ScreenFixture.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Project.h"
#include "model/TimeEntry.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

// What a screen is lent, with short ways to fill the store. The clock stands at now0.
struct LibraryFixture : ScreenFixture
{
    static constexpr Instant now0 = 1'750'000'000;

    LibraryFixture() { clock.set(now0); }

    ClientPtr client(const QString& name, qint64 rateCents = 10000)
    {
        ClientPtr client = Client::make(name);
        client->setHourlyRateCents(rateCents);
        context().insert(client);
        return client;
    }

    ProjectPtr project(const QString& name, const ClientPtr& client, bool archived = false)
    {
        ProjectPtr project = Project::make(name, client);
        context().insert(project);
        project->setArchived(archived);
        return project;
    }

    // A finished entry of `seconds` that ended an hour before now.
    TimeEntryPtr entry(const ProjectPtr& project, double seconds)
    {
        TimeEntryPtr entry = TimeEntry::make(now0 - 3600 - seconds, project);
        context().insert(entry);
        entry->setEnd(now0 - 3600);
        return entry;
    }

    // An entry running on `project` since `secondsAgo`, adopted by the timer.
    TimeEntryPtr running(const ProjectPtr& project, double secondsAgo = 600)
    {
        TimeEntryPtr entry = TimeEntry::make(now0 - secondsAgo, project);
        context().insert(entry);
        timer.setRunning(entry);
        return entry;
    }

    InvoicePtr invoice(const ClientPtr& client, const QString& number, Instant issueDate = now0)
    {
        InvoicePtr invoice = Invoice::make(number, issueDate, issueDate + 14 * 86400, issueDate - 7 * 86400, issueDate);
        invoice->setClient(client);
        context().insert(invoice);
        return invoice;
    }

    // Bills `entry` on `invoice` the way the invoice builder does.
    void bill(const TimeEntryPtr& entry, const InvoicePtr& invoice)
    {
        entry->setBilledRateCents(entry->effectiveRateCents());
        entry->setInvoice(invoice);
    }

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
