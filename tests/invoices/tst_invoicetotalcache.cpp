// The invoice list's totals are priced once per invoice and priced again only after a change to
// what they are priced from; a tray click, a renamed or sent invoice prices nothing.
#include "InvoiceFixture.h"
#include "invoices/InvoiceTotalCache.h"
#include "invoicing/InvoiceCalculator.h"

#include <QtTest>
#include <functional>

class InvoiceTotalCacheTest;
Q_DECLARE_METATYPE(std::function<void(InvoiceTotalCacheTest&)>)

class InvoiceTotalCacheTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    ClientPtr harbor;
    ProjectPtr site;
    // Two invoices of Harbor, `large` with 300 entries billed at the project's rate of then.
    InvoicePtr large;
    InvoicePtr small;

    InvoiceTotalCache& cache() { return InvoiceTotalCache::of(f->context()); }

    // Both totals as they are kept, compared with pricing them afresh.
    void compareWithFreshPrices()
    {
        for (const InvoicePtr& invoice : {large, small})
            QCOMPARE(cache().totalCents(*invoice), InvoiceCalculator::invoiceTotals(*invoice).totalCents);
    }

    // Which invoices `change` has priced again once both totals are asked for.
    QString pricedBy(const std::function<void()>& change)
    {
        compareWithFreshPrices();
        change();
        // The store tells its changes on the next turn; the cache must not need to wait for it.
        const qint64 before = cache().pricings();
        compareWithFreshPrices();
        QCoreApplication::processEvents();
        compareWithFreshPrices();
        return QString::number(cache().pricings() - before);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<InvoiceFixture>();
        harbor = f->client(QStringLiteral("Harbor"), QStringLiteral("USD"), 10000);
        site = f->project(QStringLiteral("Site"), harbor);
        std::vector<TimeEntryPtr> entries;
        for (int i = 0; i < 300; ++i)
            entries.push_back(f->entry(f->at(2025, 1, 1) + i * 3600.0, 1000 + i, site));
        large = f->invoice(QStringLiteral("L"), harbor, QStringLiteral("sent"), f->at(2025, 3, 1), f->at(2025, 3, 20),
                           entries);
        small = f->invoice(QStringLiteral("S"), harbor, QStringLiteral("draft"), f->at(2025, 3, 2), f->at(2025, 3, 20),
                           {f->entry(f->at(2025, 2, 1), 5400, site)});
        f->context().save();
    }

    void cleanup()
    {
        large.reset();
        small.reset();
        site.reset();
        harbor.reset();
        f.reset();
    }

    void pricedOnceThenKept()
    {
        compareWithFreshPrices();
        QCOMPARE(cache().pricings(), qint64(2));
        compareWithFreshPrices();
        QCOMPARE(cache().pricings(), qint64(2));
        // One cache per library, whoever asks.
        QCOMPARE(&InvoiceTotalCache::of(f->context()), &cache());
    }

    void pricedAgainOnlyWhenTouched_data()
    {
        QTest::addColumn<std::function<void(InvoiceTotalCacheTest&)>>("change");
        QTest::addColumn<QString>("priced");
        using Change = std::function<void(InvoiceTotalCacheTest&)>;

        QTest::newRow("tray start and stop") << Change([](InvoiceTotalCacheTest& t) {
            t.f->timer.startTracking(t.site);
            t.f->clock.advance(600);
            t.f->timer.stopTracking();
        }) << "0";
        QTest::newRow("notes, status and number") << Change([](InvoiceTotalCacheTest& t) {
            t.large->setNotes(QStringLiteral("Thanks"));
            t.large->setStatus(InvoiceStatus::paid, t.f->clock.now());
            t.small->setNumber(QStringLiteral("S2"));
        }) << "0";
        QTest::newRow("the project's new rate, the entries keeping theirs") << Change([](InvoiceTotalCacheTest& t) {
            t.site->setRateOverrideCents(20000);
            t.harbor->setHourlyRateCents(1);
        }) << "0";
        QTest::newRow("an entry of one invoice edited") << Change([](InvoiceTotalCacheTest& t) {
            const TimeEntryPtr entry = t.large->entries().at(10);
            entry->setEnd(*entry->end() + 3600);
        }) << "1";
        QTest::newRow("an entry moved between them")
            << Change([](InvoiceTotalCacheTest& t) { t.large->entries().at(3)->setInvoice(t.small); }) << "2";
        QTest::newRow("an entry released")
            << Change([](InvoiceTotalCacheTest& t) { t.large->entries().at(3)->setInvoice(nullptr); }) << "1";
        QTest::newRow("an entry deleted")
            << Change([](InvoiceTotalCacheTest& t) { t.f->context().deleteRecord(t.small->entries().front()); }) << "1";
        QTest::newRow("rounding") << Change([](InvoiceTotalCacheTest& t) { t.small->setRoundingMinutes(15); }) << "1";
        QTest::newRow("tax") << Change([](InvoiceTotalCacheTest& t) { t.large->setTaxRateBasisPoints(825); }) << "1";
        // An entry without a billed rate is priced at its project's rate, which its client sets.
        QTest::newRow("the rate of an entry without its own") << Change([](InvoiceTotalCacheTest& t) {
            t.small->entries().front()->setBilledRateCents(std::nullopt);
            QCoreApplication::processEvents();
            QCOMPARE(t.cache().totalCents(*t.small), qint64(15000));
            t.harbor->setHourlyRateCents(20000);
        }) << "1";
        QTest::newRow("rolled back") << Change([](InvoiceTotalCacheTest& t) {
            t.large->entries().at(5)->setEnd(std::nullopt);
            t.f->context().rollback();
        }) << "1";
    }

    void pricedAgainOnlyWhenTouched()
    {
        QFETCH(std::function<void(InvoiceTotalCacheTest&)>, change);
        QFETCH(QString, priced);
        QCOMPARE(pricedBy([&] { change(*this); }), priced);
    }

    // A library restored or imported changes more than the log lists: everything is priced anew.
    void pricesEverythingAfterAReset()
    {
        compareWithFreshPrices();
        const quint64 generation = cache().generation();
        for (int i = 0; i <= int(ChangeLog::limit); ++i)
            f->entry(f->at(2024, 1, 1) + i * 60.0, 30, site);
        QVERIFY(cache().generation() > generation);
        const qint64 before = cache().pricings();
        compareWithFreshPrices();
        QCOMPARE(cache().pricings() - before, qint64(2));
    }
};

QTEST_MAIN(InvoiceTotalCacheTest)
#include "tst_invoicetotalcache.moc"
