/*
 * Checks the getting-started card: a fresh library shows five open steps, each step's button leads
 * where that step is done, steps tick off as the model changes, and hiding the card sticks. A step
 * leads to a section by writing the main-section preference; the business step calls the settings
 * callback instead, which the test counts. init clears the standard preferences and rebuilds the
 * container, clock, timer and profile store for each test; cleanup deletes the card's host first
 * so the card goes before the services it was handed.
 */
#include "FakeClock.h"

#include "app/GettingStartedCard.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/HoverCard.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QtTest>

namespace {
// The keys as QStrings, for the contains() and value lookups below.
const QString mainSectionKey = QString::fromLatin1(Preferences::Key::mainSection);
const QString hiddenKey = QString::fromLatin1(Preferences::Key::hideGettingStarted);
} // namespace

class GettingStartedTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TimerService> timer;
    std::unique_ptr<ProfileStore> profiles;
    // Counts calls of the open-settings callback passed to each card; init resets it to zero.
    int settingsOpened = 0;
    std::unique_ptr<QWidget> host;

    ModelContext& context() { return container->mainContext(); }

    // Each call replaces the host, so the previous host and, as its child, the previous card are
    // deleted.
    GettingStartedCard* makeCard()
    {
        host = std::make_unique<QWidget>();
        auto* card = new GettingStartedCard({*timer, *profiles, context(), {}, [this] { ++settingsOpened; }}, host.get());
        host->show();
        return card;
    }

    // One flag per step, in the order steps() gives, matching the titles checked in
    // freshLibraryShowsEveryStepOpen.
    static QList<bool> doneFlags(const GettingStartedCard& card)
    {
        QList<bool> flags;
        for (const auto& step : card.steps())
            flags.append(step.done);
        return flags;
    }

    // Reads the whole profile and writes it back, so only the name changes.
    void setBusinessName(const QString& name)
    {
        BusinessProfile profile = profiles->profile();
        profile.name = name;
        profiles->setProfile(profile);
    }

    // Inserts the client and saves once; the project is made on that client and returned.
    ProjectPtr addClientAndProject()
    {
        auto client = Client::make(QStringLiteral("Acme"));
        context().insert(client);
        auto project = Project::make(QStringLiteral("Site"), client);
        context().save();
        return project;
    }

private Q_SLOTS:
    void init()
    {
        Preferences::standard().clear();
        container = ModelContainer::inMemory();
        clock = std::make_unique<FakeClock>();
        timer = std::make_unique<TimerService>(context(), clock->clock());
        profiles = std::make_unique<ProfileStore>(Preferences::standard());
        settingsOpened = 0;
    }

    // The host and its card go before the timer, profile store and container the card was given.
    void cleanup()
    {
        host.reset();
        timer.reset();
        profiles.reset();
        container.reset();
    }

    void freshLibraryShowsEveryStepOpen()
    {
        GettingStartedCard* card = makeCard();
        QVERIFY(card->isVisible());
        QCOMPARE(card->subtitle(), QStringLiteral("0 of 5 done"));
        QStringList titles;
        for (const auto& step : card->steps())
            titles.append(step.title);
        QCOMPARE(titles, (QStringList{"Business details", "Add a client", "Add a project", "Track time", "First invoice"}));
        // Every step button starts enabled; a done step's button is disabled, as
        // stepsTickThemselvesOff checks.
        for (int id = 0; id < 5; ++id)
            QVERIFY(card->stepButton(id)->isEnabled());
        QCOMPARE(card->progressBar()->value(), 0);
        QCOMPARE(card->progressBar()->maximum(), 5);

        // "Track time" leads nowhere.
        QTest::mouseClick(card->stepButton(3), Qt::LeftButton);
        QVERIFY(!Preferences::standard().contains(mainSectionKey));
        QCOMPARE(settingsOpened, 0);
    }

    void stepsLeadWhereTheyAreDone_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("settings");
        // A null section means the click must leave the main-section key unset; only the business
        // step opens settings. Step 3 is absent: it leads nowhere.
        QTest::newRow("business details") << 0 << QString() << 1;
        QTest::newRow("client") << 1 << "Clients" << 0;
        QTest::newRow("project") << 2 << "Projects" << 0;
        QTest::newRow("invoice") << 4 << "Invoices" << 0;
    }
    void stepsLeadWhereTheyAreDone()
    {
        QFETCH(int, step);
        QFETCH(QString, section);
        QFETCH(int, settings);
        GettingStartedCard* card = makeCard();
        QTest::mouseClick(card->stepButton(step), Qt::LeftButton);
        // The key is present exactly when a section is expected.
        QCOMPARE(Preferences::standard().contains(mainSectionKey), !section.isNull());
        if (!section.isNull())
            QCOMPARE(Preferences::standard().stringValue(mainSectionKey), section);
        QCOMPARE(settingsOpened, settings);
    }

    void stepsTickThemselvesOff()
    {
        GettingStartedCard* card = makeCard();
        // A name of spaces counts.
        setBusinessName(QStringLiteral("   "));
        QCOMPARE(doneFlags(*card), (QList<bool>{true, false, false, false, false}));
        QVERIFY(!card->stepButton(0)->isEnabled());
        QCOMPARE(card->subtitle(), QStringLiteral("1 of 5 done"));

        const ProjectPtr project = addClientAndProject();
        // An archived project still counts as the project step done, as the flags below show.
        project->setArchived(true);
        context().save();
        // QTRY_ polls, since the card may take the saved changes up later.
        QTRY_COMPARE(doneFlags(*card), (QList<bool>{true, true, true, false, false}));

        // A running entry is not tracked time yet.
        timer->startTracking(project);
        // The wait lets queued updates run, so the false below is not just an update not yet made.
        QTest::qWait(20);
        QCOMPARE(doneFlags(*card).at(3), false);
        // Two minutes on the fake clock, so the stopped entry has a length before stopTracking.
        clock->advance(120);
        timer->stopTracking();
        QTRY_COMPARE(doneFlags(*card).at(3), true);
        QCOMPARE(card->subtitle(), QStringLiteral("4 of 5 done"));
        // The bar's value is the count of done steps, out of the maximum of 5.
        QCOMPARE(card->progressBar()->value(), 4);
        QVERIFY(card->isVisible());

        // The last step removes the card; losing it again brings the card back.
        auto invoice = Invoice::make(QStringLiteral("INV-2025-001"), clock->now(), clock->now(), clock->now(), clock->now());
        context().insert(invoice);
        context().save();
        QTRY_VERIFY(!card->isVisible());
        // Deleting the only invoice undoes the last step.
        context().deleteRecord(invoice);
        context().save();
        QTRY_VERIFY(card->isVisible());
    }

    void hidingStaysHidden()
    {
        GettingStartedCard* card = makeCard();
        QCOMPARE(card->hideButton()->accessibleName(), QStringLiteral("Hide checklist"));
        QCOMPARE(card->hideButton()->toolTip(), QStringLiteral("Hide"));
        QTest::mouseClick(card->hideButton(), Qt::LeftButton);
        // The hide choice is stored in the standard preferences, which a new card reads.
        QVERIFY(Preferences::standard().boolValue(hiddenKey));
        QVERIFY(!card->isVisible());
        // A new card (the next launch) stays hidden too.
        QVERIFY(!makeCard()->isVisible());
    }
};

QTEST_MAIN(GettingStartedTest)
#include "tst_gettingstarted.moc"
