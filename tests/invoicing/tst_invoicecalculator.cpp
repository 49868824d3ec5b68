/*
 * Checks InvoiceCalculator's pricing: makeCalculatorItems turns finished time entries that have a
 * project into items, calculateLines groups items into lines by project and rate, rounds each
 * entry up to the step, prices each line in cents and adds tax, and invoiceTotals and
 * invoiceTotalCents do the same from an Invoice's records. The tests trace worked numbers,
 * rounding and clamping edges and line order, and check over random invoices that the total
 * computed alone agrees with the full calculation. The item helper builds an Item directly, so
 * most tests need no store.
 */
#include "invoicing/InvoiceCalculator.h"
#include "model/ModelContainer.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

using namespace InvoiceCalculator;

namespace {

// The key pairs the project's identifier with the rate, so one project at two rates gives two
// lines.
InvoiceCalculator::Item item(qint64 project, qint64 rateCents, Instant start, double seconds,
                             const QString& name = QStringLiteral("Design"), const QString& notes = {})
{
    return Item{ProjectKey{PersistentIdentifier{EntityKind::project, project}, rateCents},
                name,
                rateCents,
                start,
                seconds,
                notes};
}

} // namespace

class InvoiceCalculatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Design at 90.00 per hour, 3730.4 s and 1200.5 s, 6-minute steps, 8.25 % tax, through the
    // records of a real invoice.
    void workedExampleToTheCent()
    {
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("Design"), client);
        // No rate is frozen on the entries, so the project's override of 9000 prices them.
        project->setRateOverrideCents(9000);
        auto invoice = Invoice::make(QStringLiteral("INV-2026-001"), 0, 0, 0, 100000);
        invoice->setClient(client);
        invoice->setRoundingMinutes(6);
        invoice->setTaxRateBasisPoints(825);
        // With 6-minute steps of 360 s, 3730.4 s becomes 11 steps, 3960 s, and 1200.5 s becomes 4
        // steps, 1440 s.
        for (auto [start, seconds] : {std::pair{1000.0, 3730.4}, std::pair{9000.0, 1200.5}}) {
            auto entry = TimeEntry::make(start, project);
            entry->setEnd(start + seconds);
            entry->setInvoice(invoice);
        }
        // A running entry and one without a project are not priced.
        TimeEntry::make(20000, project)->setInvoice(invoice);
        auto orphan = TimeEntry::make(30000, nullptr);
        orphan->setEnd(31000);
        orphan->setInvoice(invoice);
        // The running entry and the entry without a project give no items, leaving the two priced
        // ones.
        QCOMPARE(makeCalculatorItems(invoice->entries()).size(), size_t(2));

        const Totals totals = invoiceTotals(*invoice);
        QCOMPARE(totals.lines.size(), size_t(1));
        const Line& line = totals.lines.front();
        QCOMPARE(line.projectName, QStringLiteral("Design"));
        QCOMPARE(line.rateCents, qint64(9000));
        // 5400 s is 1.5 hours, so at 9000 cents per hour the line is 13500.
        QCOMPARE(line.seconds, 5400.0);
        QCOMPARE(line.amountCents, qint64(13500));
        QCOMPARE(line.entries.size(), size_t(2));
        QCOMPARE(line.entries[0], (EntryLine{1000.0, QString(), 3960.0}));
        QCOMPARE(line.entries[1], (EntryLine{9000.0, QString(), 1440.0}));
        QCOMPARE(totals.subtotalCents, qint64(13500));
        // 13500 × 825 basis points is 1113.75 cents, rounded to 1114, for a total of 14614.
        QCOMPARE(totals.taxCents, qint64(1114));
        QCOMPARE(totals.totalCents, qint64(14614));
    }

    void roundingAndValue_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("roundingMinutes");
        QTest::addColumn<qint64>("rateCents");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<qint64>("amountCents");

        const double inf = std::numeric_limits<double>::infinity();
        const qint64 maxInt = std::numeric_limits<qint64>::max();
        // The rows agree with seconds rounded half up to whole seconds and then up to the step:
        // 0.4 s is nothing, 360.4 s stays one step, 360.6 s needs two.
        QTest::newRow("0.4 s is nothing") << 0.4 << qint64(6) << qint64(9000) << 0.0 << qint64(0);
        QTest::newRow("0.5 s is a whole step") << 0.5 << qint64(6) << qint64(9000) << 360.0 << qint64(900);
        QTest::newRow("exactly one step") << 360.0 << qint64(6) << qint64(9000) << 360.0 << qint64(900);
        QTest::newRow("360.6 s is two steps") << 360.6 << qint64(6) << qint64(9000) << 720.0 << qint64(1800);
        QTest::newRow("360.4 s is one step") << 360.4 << qint64(6) << qint64(9000) << 360.0 << qint64(900);
        // Negative and NaN durations count as zero time.
        QTest::newRow("end before start") << -30.0 << qint64(6) << qint64(9000) << 0.0 << qint64(0);
        QTest::newRow("not a number") << std::nan("") << qint64(6) << qint64(9000) << 0.0 << qint64(0);
        // A rounding of 0 or less falls back to 60 s steps, so 61 s is 120 s, two minutes at 60.00
        // per hour, 200 cents.
        QTest::newRow("rounding 0 is whole minutes") << 61.0 << qint64(0) << qint64(6000) << 120.0 << qint64(200);
        QTest::newRow("negative rounding is whole minutes")
            << 61.0 << qint64(-5) << qint64(6000) << 120.0 << qint64(200);
        // 1800 s at 1 cent per hour is half a cent; halves round away from zero, to 1 and to -1.
        QTest::newRow("half a cent rounds up") << 1800.0 << qint64(1) << qint64(1) << 1800.0 << qint64(1);
        QTest::newRow("negative half a cent rounds down") << 1800.0 << qint64(1) << qint64(-1) << 1800.0 << qint64(-1);
        // 100 s rounds to 120 s, and 10000 × 120 / 3600 is 333.33, so 333.
        QTest::newRow("a third of a cent") << 100.0 << qint64(1) << qint64(10000) << 120.0 << qint64(333);
        QTest::newRow("15-minute steps") << 901.0 << qint64(15) << qint64(10000) << 1800.0 << qint64(5000);
        // 3.6e9 s is a million hours, so the value passes the clamp of 9e15 cents in either sign.
        QTest::newRow("value above the clamp")
            << 3.6e9 << qint64(1) << maxInt << 3.6e9 << qint64(9'000'000'000'000'000);
        QTest::newRow("value below the clamp")
            << 3.6e9 << qint64(1) << -maxInt << 3.6e9 << qint64(-9'000'000'000'000'000);
        // Infinite seconds stay infinite but are priced at 0 cents.
        QTest::newRow("infinite time is worth nothing") << inf << qint64(6) << qint64(100) << inf << qint64(0);
        // Minutes times 60 would not fit in 64 bits.
        QTest::newRow("step beyond 64 bits")
            << 1.0 << maxInt << qint64(100) << static_cast<double>(maxInt) * 60.0 << qint64(9'000'000'000'000'000);
    }

    void roundingAndValue()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, roundingMinutes);
        QFETCH(qint64, rateCents);
        QFETCH(double, rounded);
        QFETCH(qint64, amountCents);

        // No tax, so the subtotal must equal the single line's amount.
        const Totals totals = calculateLines({item(1, rateCents, 0, seconds)}, roundingMinutes, 0);
        QCOMPARE(totals.lines.size(), size_t(1));
        const Line& line = totals.lines.front();
        QCOMPARE(line.entries.size(), size_t(1));
        QCOMPARE(line.entries.front().seconds, rounded);
        QCOMPARE(line.seconds, rounded);
        QCOMPARE(line.amountCents, amountCents);
        QCOMPARE(totals.subtotalCents, amountCents);
    }

    void noItemsGiveNoLines()
    {
        auto running = TimeEntry::make(0, Project::make(QStringLiteral("Design"), nullptr));
        auto orphan = TimeEntry::make(0, nullptr);
        orphan->setEnd(3600);
        const auto items = makeCalculatorItems({running, orphan});
        QVERIFY(items.empty());
        // With no items the result is the default Totals, whatever the rounding and tax.
        QCOMPARE(calculateLines(items, 6, 825), Totals{});
    }

    // Lines sort by project name under a collation that ignores case and orders digits as numbers,
    // putting project 2 before Project 10, then by rate; names equal under it follow their
    // earliest start, here design at 10, Design at 200, DESIGN at 400.
    void linesPerProjectAndRateInNameOrder()
    {
        const std::vector<Item> items{
            item(1, 12000, 300, 3600, QStringLiteral("Design"), QStringLiteral("late")),
            item(2, 5000, 100, 3600, QStringLiteral("Project 10")),
            item(1, 9000, 200, 3600, QStringLiteral("Design")),
            item(3, 5000, 150, 3600, QStringLiteral("project 2")),
            // Equal starts keep their input order within the line.
            item(1, 12000, 50, 60, QStringLiteral("Design"), QStringLiteral("first")),
            item(1, 12000, 50, 60, QStringLiteral("Design"), QStringLiteral("second")),
            // Another project with a name equal under the collation and the same rate: its own
            // line, after the line opened first.
            item(4, 9000, 10, 60, QStringLiteral("design")),
            item(5, 9000, 400, 60, QStringLiteral("DESIGN")),
        };
        const Totals totals = calculateLines(items, 1, 0);
        QStringList order;
        for (const Line& line : totals.lines)
            order << line.projectName + QLatin1Char('@') + QString::number(line.rateCents);
        QCOMPARE(order, (QStringList{"design@9000", "Design@9000", "DESIGN@9000", "Design@12000", "project 2@5000",
                                     "Project 10@5000"}));
        const Line& design12000 = totals.lines[3];
        // Design at 12000 gathers starts 50, 50 and 300; with 1-minute steps that is 60 + 60 +
        // 3600 = 3720 s.
        QCOMPARE(design12000.entries.size(), size_t(3));
        QCOMPARE(design12000.entries[0].notes, QStringLiteral("first"));
        QCOMPARE(design12000.entries[1].notes, QStringLiteral("second"));
        QCOMPARE(design12000.entries[2].notes, QStringLiteral("late"));
        QCOMPARE(design12000.seconds, 3720.0);
    }

    void taxAndTotals_data()
    {
        // The rows agree with tax = (subtotal × basis points + 5000) / 10000, truncated, and with
        // subtotal and total both held within ±9e15.
        QTest::addColumn<std::vector<qint64>>("amounts");
        QTest::addColumn<qint64>("taxBasisPoints");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("total");

        const qint64 clamp = 9'000'000'000'000'000;
        // Half a cent of tax rounds to 1.
        QTest::newRow("1 cent at 50 %") << std::vector<qint64>{1} << qint64(5000) << qint64(1) << qint64(1)
                                        << qint64(2);
        QTest::newRow("no tax") << std::vector<qint64>{13500} << qint64(0) << qint64(13500) << qint64(0)
                                << qint64(13500);
        // 9e15 × 8.25 % is 7.425e14 of tax, but the total saturates at the clamp.
        QTest::newRow("9e15 line with tax")
            << std::vector<qint64>{clamp} << qint64(825) << clamp << qint64(742'500'000'000'000) << clamp;
        QTest::newRow("sum of clamped lines saturates")
            << std::vector<qint64>{clamp, clamp, clamp} << qint64(0) << clamp << qint64(0) << clamp;
        // The + 5000 of the rounding moves a negative tax toward zero.
        QTest::newRow("negative sum saturates")
            << std::vector<qint64>{-clamp, -clamp} << qint64(10000) << -clamp << -clamp + 1 << -clamp;
        // The product of these basis points and the subtotal would overflow 64 bits, yet the tax
        // saturates at the clamp.
        QTest::newRow("basis points beyond any rate")
            << std::vector<qint64>{clamp} << std::numeric_limits<qint64>::max() << clamp << clamp << clamp;
    }

    // Each amount is one line of one hour at that rate.
    void taxAndTotals()
    {
        QFETCH(std::vector<qint64>, amounts);
        QFETCH(qint64, taxBasisPoints);
        QFETCH(qint64, subtotal);
        QFETCH(qint64, tax);
        QFETCH(qint64, total);

        std::vector<Item> items;
        for (qint64 amount : amounts)
            items.push_back(item(static_cast<qint64>(items.size()) + 1, amount, 0, 3600));
        const Totals totals = calculateLines(items, 1, taxBasisPoints);
        QCOMPARE(totals.subtotalCents, subtotal);
        QCOMPARE(totals.taxCents, tax);
        QCOMPARE(totals.totalCents, total);
    }

    // The total alone, as a list shows it, is invoiceTotals' total for any mix of projects, rates,
    // billed rates, roundings and taxes; it names the projects whose own rate priced an entry.
    void totalAloneEqualsTheLinesTotal()
    {
        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        auto client = Client::make(QStringLiteral("Acme"));
        // Design has no override and takes the client's 9000, Build has its own 12345, and the
        // third choice is no project at all.
        client->setHourlyRateCents(9000);
        context.insert(client);
        std::vector<ProjectPtr> projects{Project::make(QStringLiteral("Design"), client),
                                         Project::make(QStringLiteral("Build"), client), nullptr};
        projects[1]->setRateOverrideCents(12345);
        // A fixed seed makes the 40 random invoices the same on every run.
        std::mt19937 random(5);
        const auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
        for (int round = 0; round < 40; ++round) {
            auto invoice = Invoice::make(QStringLiteral("T-%1").arg(round), 0, 0, 0, 0);
            context.insert(invoice);
            invoice->setClient(client);
            // Rounding of 0, 5, 10 or 15 minutes and tax of 0, 8.25 % or 16.5 %.
            invoice->setRoundingMinutes(pick(4) * 5);
            invoice->setTaxRateBasisPoints(pick(3) * 825);
            bool design = false;
            for (int i = pick(30); i > 0; --i) {
                const Instant start = 60.0 * pick(100000);
                auto entry = TimeEntry::make(start, projects[size_t(pick(3))]);
                // About one entry in eight stays running; about one in three gets a frozen rate of
                // 0 or 7777.
                if (pick(8) != 0)
                    entry->setEnd(start + pick(20000) / 7.0);
                if (pick(3) == 0)
                    entry->setBilledRateCents(pick(2) * 7777);
                entry->setInvoice(invoice);
                // Design counts as priced by its own rate only when one of its entries is finished
                // and has no frozen rate.
                design = design || (entry->project() == projects[0] && entry->end() && !entry->billedRateCents());
            }
            std::vector<ProjectPtr> priced;
            // The total alone must equal the lines' total, and priced must name Design exactly
            // once when it was so priced and not at all otherwise.
            QCOMPARE(invoiceTotalCents(*invoice, &priced), invoiceTotals(*invoice).totalCents);
            QCOMPARE(std::count(priced.begin(), priced.end(), projects[0]), std::ptrdiff_t(design ? 1 : 0));
        }
        // More lines than the lookup has places for: lines that share one are still kept apart.
        auto many = Invoice::make(QStringLiteral("T-many"), 0, 0, 0, 0);
        context.insert(many);
        // 150 projects, each with frozen rates cycling through 1000, 2000 and 3000, make 450
        // lines.
        for (int p = 0; p < 150; ++p) {
            auto project = Project::make(QStringLiteral("P%1").arg(p), client);
            for (int i = 0; i < 6; ++i) {
                auto entry = TimeEntry::make(3600.0 * i, project);
                entry->setEnd(3600.0 * i + 60 * (p + 1));
                entry->setBilledRateCents(1000 * (1 + (i + p) % 3));
                entry->setInvoice(many);
            }
        }
        // Called without the priced list.
        QCOMPARE(invoiceTotalCents(*many), invoiceTotals(*many).totalCents);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(InvoiceCalculatorTest)
#include "tst_invoicecalculator.moc"
