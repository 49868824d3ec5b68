// The records' own rules: rates, budgets, currency, status and overdue.
#include "TestCalendars.h"
#include "model/ModelContainer.h"

#include <QtTest>

// Tests the records' rules with values built directly in each test; only budgetFraction uses an
// in-memory ModelContainer.
class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rates are in cents. The override comes with a separate flag, because an override of zero is
    // a real value and not a missing one.
    void effectiveRate_data()
    {
        QTest::addColumn<qint64>("override");
        QTest::addColumn<bool>("hasOverride");
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<qint64>("clientRate");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("override wins") << qint64(17500) << true << true << qint64(15000) << qint64(17500);
        QTest::newRow("client rate") << qint64(0) << false << true << qint64(12000) << qint64(12000);
        QTest::newRow("no client") << qint64(0) << false << false << qint64(0) << qint64(0);
        QTest::newRow("override of 0 is real") << qint64(0) << true << true << qint64(12000) << qint64(0);
    }
    void effectiveRate()
    {
        QFETCH(qint64, override);
        QFETCH(bool, hasOverride);
        QFETCH(bool, hasClient);
        QFETCH(qint64, clientRate);
        QFETCH(qint64, expected);
        ClientPtr client;
        if (hasClient) {
            client = Client::make(QStringLiteral("Acme"));
            client->setHourlyRateCents(clientRate);
        }
        auto project = Project::make(QStringLiteral("Site"), client);
        if (hasOverride)
            project->setRateOverrideCents(override);
        QCOMPARE(project->effectiveRateCents(), expected);
        // A time entry with no billed rate of its own gives the same rate as its project.
        auto entry = TimeEntry::make(0, project);
        QCOMPARE(entry->effectiveRateCents(), expected);
    }

    void entryRateFallbacks()
    {
        auto client = Client::make(QStringLiteral("Acme"));
        auto project = Project::make(QStringLiteral("Site"), client);
        auto frozen = TimeEntry::make(0, project);
        // A billed rate of zero set on the entry gives zero; an entry with no project gives zero
        // as well.
        frozen->setBilledRateCents(0);
        QCOMPARE(frozen->effectiveRateCents(), qint64(0));
        QCOMPARE(TimeEntry::make(0, nullptr)->effectiveRateCents(), qint64(0));
    }

    // Forty budget hours are 144,000 seconds, the denominator of every fraction below.
    void budgetFraction()
    {
        auto container = ModelContainer::inMemory();
        auto project = Project::make(QStringLiteral("Site"), nullptr);
        container->mainContext().insert(project);
        const Instant now = 1'000'000;
        // With no budget, and with a budget of zero hours, there is no fraction.
        QVERIFY(!project->budgetFraction(now));
        project->setBudgetHours(0);
        QVERIFY(!project->budgetFraction(now));
        project->setBudgetHours(40);
        QCOMPARE(*project->budgetFraction(now), 0.0);
        auto finished = TimeEntry::make(now - 50'000, project);
        finished->setEnd(now - 50'000 + 36'000);
        // The finished entry lasts 36,000 seconds, ten hours, a quarter of the budget.
        QCOMPARE(*project->budgetFraction(now), 0.25);
        // An entry with no end counts up to now: 1,800 seconds, for 37,800 in total.
        TimeEntry::make(now - 1800, project);
        QCOMPARE(*project->budgetFraction(now), 37'800.0 / 144'000.0);
        auto backwards = TimeEntry::make(now - 100, project);
        // Ending 3,600 seconds before its start, this entry's negative duration is subtracted, not
        // ignored.
        backwards->setEnd(now - 3700);
        QCOMPARE(*project->budgetFraction(now), (37'800.0 - 3600.0) / 144'000.0);
    }

    void invoiceCurrency()
    {
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        // With no client the currency is "USD"; a client's code replaces it, and the invoice's own
        // code overrides both.
        QCOMPARE(invoice->invoiceCurrency(), QStringLiteral("USD"));
        auto client = Client::make(QStringLiteral("Acme"));
        client->setCurrencyCode(QStringLiteral("EUR"));
        invoice->setClient(client);
        QCOMPARE(invoice->invoiceCurrency(), QStringLiteral("EUR"));
        client->setCurrencyCode(QString());
        // A client's empty code gives an empty currency, not the "USD" default.
        QCOMPARE(invoice->invoiceCurrency(), QString());
        invoice->setCurrencyCode(QStringLiteral("GBP"));
        QCOMPARE(invoice->invoiceCurrency(), QStringLiteral("GBP"));
    }

    void statusText()
    {
        QCOMPARE(fromRawValue<InvoiceStatus>(QStringLiteral("sent")), InvoiceStatus::sent);
        // Raw statuses match exactly, so "Sent" is none.
        QVERIFY(!fromRawValue<InvoiceStatus>(QStringLiteral("Sent")));
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        QCOMPARE(invoice->status(), InvoiceStatus::draft);
        invoice->setStatusRaw(QStringLiteral("archived"));
        // An unknown stored status reads as draft.
        QCOMPARE(invoice->status(), InvoiceStatus::draft);
    }

    void setStatusStampsPaymentOnce()
    {
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, 0, 0, 0);
        invoice->setStatus(InvoiceStatus::paid, 1000);
        QCOMPARE(invoice->paidAt(), std::optional<Instant>(1000));
        // A second "paid" keeps the first payment time; leaving paid clears it.
        invoice->setStatus(InvoiceStatus::paid, 1500);
        QCOMPARE(invoice->paidAt(), std::optional<Instant>(1000));
        invoice->setStatus(InvoiceStatus::sent, 2000);
        QVERIFY(!invoice->paidAt());
        QCOMPARE(invoice->statusRaw(), QStringLiteral("sent"));
    }

    void overdue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("expected");
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime yesterdayLate(QDate(2025, 3, 13), QTime(23, 59), berlin);
        const QDateTime todayEarly(QDate(2025, 3, 14), QTime(0, 1), berlin);
        const QDateTime todayMidnight(QDate(2025, 3, 14), QTime(0, 0), berlin);
        const QDateTime todayLate(QDate(2025, 3, 14), QTime(23, 59), berlin);
        // Due at 23:59 and checked a few minutes later on the next Berlin day is overdue, while a
        // due time at midnight is not overdue at 23:59 of that same day, so whole days are
        // compared in the given calendar.
        QTest::newRow("sent, due yesterday") << "sent" << yesterdayLate << todayEarly << true;
        QTest::newRow("sent, due today") << "sent" << todayMidnight << todayLate << false;
        // Draft and paid invoices are never overdue, and an unknown status behaves like draft.
        QTest::newRow("draft") << "draft" << yesterdayLate << todayEarly << false;
        QTest::newRow("paid") << "paid" << yesterdayLate << todayEarly << false;
        QTest::newRow("Sent is no status") << "Sent" << yesterdayLate << todayEarly << false;
    }
    void overdue()
    {
        QFETCH(QString, status);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, now);
        QFETCH(bool, expected);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), 0, toInstant(due), 0, 0);
        invoice->setStatusRaw(status);
        QCOMPARE(invoice->isOverdue(toInstant(now), TestCalendars::berlin()), expected);
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
