// Which records changed: what a cursor hands out after inserts, edits, deletes, rollbacks and
// floods of changes, and that no two looks hand out the same change.
#include "model/ChangeCursor.h"
#include "model/ModelContainer.h"
#include "model/SavepointGuard.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// "inserted: A | updated: B, C | deleted:" with the records' names, for readable comparisons.
QString describe(const ChangeSet& changes)
{
    auto names = [](const std::vector<RecordPtr>& records) {
        QStringList list;
        for (const RecordPtr& record : records) {
            if (auto client = std::dynamic_pointer_cast<Client>(record))
                list << client->name();
            else if (auto project = std::dynamic_pointer_cast<Project>(record))
                list << project->name();
            else if (auto entry = std::dynamic_pointer_cast<TimeEntry>(record))
                list << (QStringLiteral("entry ") + entry->notes());
            else
                list << QStringLiteral("invoice");
        }
        return list.join(QStringLiteral(", "));
    };
    return (changes.reset ? QStringLiteral("reset | ") : QString()) + QStringLiteral("inserted: ") +
           names(changes.inserted) + QStringLiteral(" | updated: ") + names(changes.updated) +
           QStringLiteral(" | deleted: ") + names(changes.deleted);
}

const QString nothing = QStringLiteral("inserted:  | updated:  | deleted: ");

TimeEntryPtr entryWithNotes(const QString& notes, const ProjectPtr& project)
{
    auto entry = TimeEntry::make(0, project);
    entry->setNotes(notes);
    return entry;
}

} // namespace

class ChangeCursorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelContainer> container;
    ClientPtr acme;
    ProjectPtr site;

    ModelContext& context() { return container->mainContext(); }

private Q_SLOTS:
    void init()
    {
        container = ModelContainer::inMemory();
        acme = Client::make(QStringLiteral("Acme"));
        context().insert(acme);
        site = Project::make(QStringLiteral("Site"), acme);
        context().save();
    }

    void cleanup()
    {
        site.reset();
        acme.reset();
        container.reset();
    }

    void oneChangedRecordGivesOneChange()
    {
        ChangeCursor cursor(context());
        QCOMPARE(describe(cursor.take()), nothing);
        acme->setName(QStringLiteral("Acme Inc"));
        acme->setEmail(QStringLiteral("a@acme.test"));
        acme->setHourlyRateCents(12000);
        const ChangeSet changes = cursor.take();
        QCOMPARE(changes.updated.size(), size_t(1));
        QCOMPARE(changes.updated.front(), RecordPtr(acme));
        QVERIFY(changes.inserted.empty() && changes.deleted.empty() && !changes.reset);
        // Handed out once.
        QVERIFY(cursor.take().isEmpty());
        // Writing an equal value is no change.
        acme->setName(QStringLiteral("Acme Inc"));
        QVERIFY(cursor.take().isEmpty());
    }

    void eachRecordCountsByWhereItEndsUp()
    {
        ChangeCursor cursor(context());

        // Inserted and edited: inserted. Its project gained an entry: updated.
        auto entry = entryWithNotes(QStringLiteral("a"), site);
        context().insert(entry);
        entry->setEnd(60);
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted: entry a | updated: Site | deleted: "));

        // Inserted and deleted before anyone looked: nowhere.
        auto brief = entryWithNotes(QStringLiteral("b"), nullptr);
        context().insert(brief);
        context().deleteRecord(brief);
        QCOMPARE(describe(cursor.take()), nothing);

        // Edited and deleted: deleted.
        context().save();
        entry->setNotes(QStringLiteral("c"));
        context().deleteRecord(entry);
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated: Site | deleted: entry c"));

        // Moved to another project: the entry and both projects.
        context().save();
        auto other = Project::make(QStringLiteral("Other"), acme);
        auto moved = entryWithNotes(QStringLiteral("d"), site);
        context().save();
        cursor.take();
        moved->setProject(other);
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated: entry d, Site, Other | deleted: "));
    }

    void cascadesListEveryDeletedRecord()
    {
        auto entry = entryWithNotes(QStringLiteral("a"), site);
        context().save();
        ChangeCursor cursor(context());
        context().deleteRecord(acme);
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated:  | deleted: Acme, Site, entry a"));
        // Saving the deletion changes nothing more.
        context().save();
        QVERIFY(cursor.take().isEmpty());
    }

    void rollbacksReportWhatTheyUndo()
    {
        ChangeCursor cursor(context());
        auto entry = entryWithNotes(QStringLiteral("a"), site);
        acme->setName(QStringLiteral("Renamed"));
        cursor.take();
        context().rollback();
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated: Acme, Site | deleted: entry a"));
        QCOMPARE(acme->name(), QStringLiteral("Acme"));

        // A deletion rolled back to a savepoint brings the records back as they were: updated.
        {
            SavepointGuard savepoint(context());
            context().deleteRecord(site);
            context().insert(Client::make(QStringLiteral("Globex")));
        }
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated: Site, Acme | deleted: "));
    }

    void cursorsReadIndependentlyAndNeverTwice()
    {
        ChangeCursor list(context());
        ChangeCursor sums(context());
        QSignalSpy changed(&context(), &ModelContext::changed);

        site->setName(QStringLiteral("Site 2"));
        // Read at once, before the queued signal.
        QCOMPARE(describe(sums.take()), QStringLiteral("inserted:  | updated: Site 2 | deleted: "));
        site->setColorHex(QStringLiteral("#112233"));
        QVERIFY(changed.wait());
        QCOMPARE(changed.count(), 1);
        // The list sees the project once; the sums see the edit made after their first look.
        QCOMPARE(describe(list.take()), QStringLiteral("inserted:  | updated: Site 2 | deleted: "));
        QCOMPARE(describe(sums.take()), QStringLiteral("inserted:  | updated: Site 2 | deleted: "));
        QVERIFY(list.take().isEmpty() && sums.take().isEmpty());

        // A cursor sees only what came after it.
        site->setArchived(true);
        ChangeCursor late(context());
        QVERIFY(late.take().isEmpty());
        QCOMPARE(list.take().updated.size(), size_t(1));
    }

    void floodsBecomeAReset()
    {
        ChangeCursor cursor(context());
        ChangeCursor idle(context());
        for (size_t i = 0; i <= ChangeLog::limit; ++i)
            context().insert(TimeEntry::make(static_cast<double>(i), nullptr));
        const ChangeSet flood = cursor.take();
        QVERIFY(flood.reset);
        QVERIFY(flood.inserted.empty());
        // After the reset the cursor lists single changes again; the other one keeps its reset.
        site->setName(QStringLiteral("After"));
        QCOMPARE(describe(cursor.take()), QStringLiteral("inserted:  | updated: After | deleted: "));
        const ChangeSet late = idle.take();
        QVERIFY(late.reset);
        QVERIFY(cursor.take().isEmpty());
    }

    // A change is kept only until the last cursor has it: a record undone since is freed then.
    void changesAreLetGoOnceEveryCursorHasThem()
    {
        ChangeCursor early(context());
        std::weak_ptr<Client> gone;
        {
            auto late = std::make_unique<ChangeCursor>(context());
            auto temporary = Client::make(QStringLiteral("Temporary"));
            gone = temporary;
            context().insert(temporary);
            temporary.reset();
            context().rollback();
            QVERIFY(!gone.expired());
            QCOMPARE(describe(early.take()), nothing);
            QVERIFY(!gone.expired());
        }
        QVERIFY(gone.expired());
    }

    void aCursorOutlivingItsContextIsEmpty()
    {
        ChangeCursor cursor(context());
        acme->setName(QStringLiteral("Gone"));
        container.reset();
        QVERIFY(cursor.take().isEmpty());
    }
};

QTEST_MAIN(ChangeCursorTest)
#include "tst_changecursor.moc"
