/*
 * Checks what seedSampleData puts into an empty in-memory library for 14 March 2025 in Berlin,
 * seeded at different times of day. It covers the clients and projects, the finished and running
 * time entries, the two invoices, and a sample business profile kept in its own preferences file.
 * seedAt seeds at a given hour and fetches the entries. Most slots seed at 16:00, when every past
 * row is kept. One slot turns on a save fault to see what stays in memory. initTestCase first
 * leaves a stale preference in the sample file, and the profile test expects seeding to have
 * cleared it.
 */
#include "exchange/SampleData.h"
#include "model/BusinessProfile.h"
#include "model/Formatting.h"
#include "model/ModelContainer.h"
#include "platform/Preferences.h"

#include "TestCalendars.h"

#include <QTest>

class SampleDataTest : public QObject
{
    Q_OBJECT

    struct Seeded
    {
        // The container is held with the entries so the fetched records stay alive for the whole
        // slot.
        std::unique_ptr<ModelContainer> container;
        std::vector<TimeEntryPtr> entries;
    };

    static Seeded seedAt(int hour, int minute)
    {
        const Calendar berlin = TestCalendars::berlin();
        Seeded seeded{ModelContainer::inMemory(), {}};
        seedSampleData(seeded.container->mainContext(), TestCalendars::at(berlin, 2025, 3, 14, hour, minute), berlin);
        seeded.entries = seeded.container->mainContext().fetch<TimeEntry>();
        return seeded;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Something left from an earlier sample-data start.
        Preferences stale(Preferences::namedFilePath("PellwickDemo"));
        // sampleProfileInItsOwnFile checks that this key is gone after seeding.
        stale.setValue(PreferenceKey::weeklyGoalHours, 12);
    }

    void clientsAndProjects()
    {
        const Seeded seeded = seedAt(16, 0);
        ModelContext& context = seeded.container->mainContext();
        // Seeding saves its own work, so nothing is left unsaved.
        QVERIFY(!context.hasChanges());
        const auto clients = context.fetch<Client>();
        QCOMPARE(clients.size(), size_t(3));
        QCOMPARE(clients[0]->name(), "Acme Co");
        QCOMPARE(clients[0]->hourlyRateCents(), 12000);
        QCOMPARE(clients[1]->name(), "Globex");
        QCOMPARE(clients[1]->hourlyRateCents(), 15000);
        QCOMPARE(clients[2]->name(), "Initech");
        QCOMPARE(clients[2]->hourlyRateCents(), 9500);
        for (const auto& client : clients) {
            QCOMPARE(client->currencyCode(), "USD");
            QVERIFY(client->email().contains('@'));
            QCOMPARE(client->address().count('\n'), 1);
        }
        const auto projects = context.fetch<Project>();
        QCOMPARE(projects.size(), size_t(5));
        const QStringList names{"Website Redesign", "Brand Guidelines", "iOS App", "API Integration", "TPS Reports"};
        const QStringList colors{"#7C6CFF", "#FF6B8B", "#2EC4B6", "#4AA8FF", "#FFB400"};
        const std::vector<std::optional<qint64>> budgets{40, 5, 4, std::nullopt, std::nullopt};
        for (size_t i = 0; i < projects.size(); ++i) {
            QCOMPARE(projects[i]->name(), names[qsizetype(i)]);
            QCOMPARE(projects[i]->colorHex(), colors[qsizetype(i)]);
            QCOMPARE(projects[i]->budgetHours(), budgets[i]);
            // Only the third project, iOS App, has a rate override: 17500 cents.
            QCOMPARE(projects[i]->rateOverrideCents(), i == 2 ? std::optional<qint64>(17500) : std::nullopt);
        }
        QCOMPARE(projects[0]->client(), clients[0]);
        QCOMPARE(projects[4]->client(), clients[2]);
    }

    void entriesDependOnTheTimeOfDay_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        // The number of finished entries; one running entry always comes on top.
        QTest::addColumn<int>("pastEntries");
        QTest::newRow("08:00 skips today's rows") << 8 << 0 << 10;
        QTest::newRow("13:30 cuts the 13:00 row") << 13 << 30 << 12;
        QTest::newRow("16:00 keeps all") << 16 << 0 << 12;
        // Carries hour 13 and minute 0. The slot adds 30 seconds itself, because the columns hold
        // no seconds.
        QTest::newRow("13:00:30 skips the row that just began") << 13 << 0 << 11;
    }

    void entriesDependOnTheTimeOfDay()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, pastEntries);
        const Calendar berlin = TestCalendars::berlin();
        Instant now = TestCalendars::at(berlin, 2025, 3, 14, hour, minute);
        if (hour == 13 && minute == 0)
            now += 30;
        auto container = ModelContainer::inMemory();
        seedSampleData(container->mainContext(), now, berlin);
        const auto entries = container->mainContext().fetch<TimeEntry>();
        // Finished entries plus the running one.
        QCOMPARE(qsizetype(entries.size()), pastEntries + 1);
        const auto running = entries.back();
        QVERIFY(running->isRunning());
        // 2832 seconds is 47 minutes 12 seconds, which formatHours shows as 0:47.
        QCOMPARE(running->start(), now - 2832);
        QCOMPARE(running->notes(), "Case study page");
        QCOMPARE(running->project()->name(), "Website Redesign");
        QCOMPARE(formatHours(now - running->start()), "0:47");
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            QVERIFY(*entries[i]->end() > entries[i]->start());
            // Every finished entry ends at least a minute before now. At 13:30 the 13:00 row is
            // cut to end at 13:29. At 13:00:30 that row could not end a minute earlier, so only 11
            // are kept.
            QVERIFY(*entries[i]->end() <= now - 60);
        }
        if (hour == 13 && minute == 30) {
            // In fetch order the cut 13:00 row is the second entry.
            const auto review = entries[1];
            QCOMPARE(review->notes(), "Onboarding flow review");
            QCOMPARE(review->start(), TestCalendars::at(berlin, 2025, 3, 14, 13));
            QCOMPARE(*review->end(), TestCalendars::at(berlin, 2025, 3, 14, 13, 29));
        }
    }

    void budgetsWhenAllRowsAreSeeded()
    {
        const Seeded seeded = seedAt(16, 0);
        const Instant now = TestCalendars::at(TestCalendars::berlin(), 2025, 3, 14, 16);
        const auto projects = seeded.container->mainContext().fetch<Project>();
        // The tenth entry falls on 6 March at 09:00, which pins the order the budget sums depend
        // on.
        QCOMPARE(seeded.entries[9]->start(), TestCalendars::at(TestCalendars::berlin(), 2025, 3, 6, 9));
        // Brand Guidelines has a 5 hour budget, so 0.8 means 4 hours logged. iOS App has 7 hours
        // against 4, giving 1.75.
        QCOMPARE(*projects[1]->budgetFraction(now), 0.8);
        QCOMPARE(*projects[2]->budgetFraction(now), 7.0 / 4.0);
        // Website Redesign has 495 finished minutes plus the running entry's 2832 seconds: (29700
        // + 2832) / 144000, about 0.226 of 40 hours.
        QCOMPARE(*projects[0]->budgetFraction(now), (495.0 * 60 + 2832) / (40 * 3600.0));
    }

    void twoSampleInvoices()
    {
        const Seeded seeded = seedAt(16, 0);
        const auto invoices = seeded.container->mainContext().fetch<Invoice>();
        QCOMPARE(invoices.size(), size_t(2));
        QCOMPARE(invoices[0]->client()->name(), "Initech");
        QCOMPARE(invoices[0]->status(), InvoiceStatus::sent);
        QCOMPARE(invoices[0]->number(), "INV-2025-001");
        // Issued 22 February at 16:00, the same hour as the seeding time.
        QCOMPARE(invoices[0]->issueDate(), TestCalendars::at(TestCalendars::berlin(), 2025, 2, 22, 16));
        QCOMPARE(invoices[1]->client()->name(), "Acme Co");
        QCOMPARE(invoices[1]->status(), InvoiceStatus::draft);
        QCOMPARE(invoices[1]->number(), "INV-2025-002");
        // 825 basis points is a tax rate of 8.25 percent.
        QCOMPARE(invoices[1]->taxRateBasisPoints(), qint64(825));
        QVERIFY(!invoices[1]->entries().empty());
        QVERIFY(!seeded.container->mainContext().hasChanges());
    }

    // A library that cannot be written still gets the sample in memory, without the invoices,
    // whose builds undo themselves when their save fails.
    void aFailingSaveKeepsTheSampleInMemory()
    {
        const Calendar berlin = TestCalendars::berlin();
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        // Makes every save on this context fail.
        context.faults().save = true;
        seedSampleData(context, TestCalendars::at(berlin, 2025, 3, 14, 16), berlin);
        QVERIFY(context.hasChanges());
        QCOMPARE(context.fetchCount<Client>(), 3);
        // The twelve finished entries and the running one, as at 16:00 in a working library.
        QCOMPARE(context.fetchCount<TimeEntry>(), 13);
        QCOMPARE(context.fetchCount<Invoice>(), 0);
        QVERIFY(!context.saveError().isEmpty());
    }

    void sampleProfileInItsOwnFile()
    {
        // Seeded only for its effect on the sample preferences. The returned library is dropped.
        seedAt(16, 0);
        Preferences& sample = sampleDefaults();
        QCOMPARE(sample.filePath(), Preferences::namedFilePath("PellwickDemo"));
        QVERIFY(!sample.contains(PreferenceKey::weeklyGoalHours));
        const BusinessProfile profile = loadBusinessProfile(sample);
        QVERIFY(profile.name.endsWith(" Design"));
        QCOMPARE(profile.address.count('\n'), 1);
        QVERIFY(profile.email.contains('@'));
        QVERIFY(profile.paymentInstructions.contains(u'\u00B7'));
        QVERIFY(!profile.paymentInstructions.contains('\n'));
        BusinessProfile expected;
        expected.name = profile.name;
        expected.address = profile.address;
        expected.email = profile.email;
        expected.paymentInstructions = profile.paymentInstructions;
        // The two sample invoices advanced the numbering.
        expected.nextInvoiceNumber = 3;
        expected.numberingYear = profile.numberingYear;
        QCOMPARE(profile, expected);
        // The sample profile must not leak into the standard preferences.
        QVERIFY(!Preferences::standard().contains(PreferenceKey::businessProfile));
    }
};

QTEST_GUILESS_MAIN(SampleDataTest)
#include "tst_sampledata.moc"
