// The statistics row's figures: time inside the range, its value rounded entry by entry, the
// unbilled part and the currency.

#include "TimesheetFixture.h"

#include "model/TimeValue.h"
#include "timesheet/TimesheetStats.h"

#include <QtTest>

// Checks TimesheetStats::compute, clippedSeconds and statsCurrencyCode on entries built by
// TimesheetFixture. Each case makes its own clients, projects and entries, computes over a
// DateInterval with the fixture's fixed now0, and compares the tracked seconds, entry count,
// billable and unbilled cents and currency code. compute is a static call on a vector of entries,
// so each call stands alone and the cases share no state beyond their own fixture. A rate set on a
// project after its entries exist still changes the next computation, and the second case relies
// on that when it recomputes with new override rates.
class TimesheetStatsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noEntries()
    {
        // With no entries every figure is zero, yet the currency falls back to USD rather than
        // staying empty.
        const TimesheetStats stats = TimesheetStats::compute({}, {0, 86400}, 0);
        QCOMPARE(stats.trackedSeconds, 0.0);
        QCOMPARE(stats.entryCount, 0);
        QCOMPARE(stats.billableCents, qint64(0));
        QCOMPARE(stats.unbilledCents, qint64(0));
        QCOMPARE(stats.currency, std::optional<QString>(QStringLiteral("USD")));
    }

    void valuesRoundPerEntry()
    {
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"), f.client(QStringLiteral("Acme")));
        const Instant nine = f.at(2025, 6, 2, 9);
        const std::vector<TimeEntryPtr> entries{f.finished(nine, nine + 1200, p),
                                                f.finished(nine + 3600, nine + 4800, p)};
        const DateInterval week{f.at(2025, 6, 2), f.at(2025, 6, 9)};
        TimesheetStats stats = TimesheetStats::compute(entries, week, f.now0);
        // The second entry starts an hour later. Tracked time is 1200 + 1200 = 2400 seconds.
        QCOMPARE(stats.trackedSeconds, 2400.0);
        QCOMPARE(stats.entryCount, 2);
        // Each third of an hour is valued and rounded on its own, so the sum is twice one entry's
        // value, 2 × 3333. Nothing is billed or running, so all of it is unbilled.
        QCOMPARE(stats.billableCents, qint64(6666));
        QCOMPARE(stats.unbilledCents, qint64(6666));
        QCOMPARE(stats.unbilledSeconds, 2400.0);

        // 18 seconds at one dollar an hour are half a cent, which rounds up.
        p->setRateOverrideCents(100);
        stats = TimesheetStats::compute({f.finished(nine, nine + 18, p)}, week, f.now0);
        QCOMPARE(stats.billableCents, qint64(1));

        // Amounts and their sums never pass the clamp.
        p->setRateOverrideCents(std::numeric_limits<qint64>::max());
        stats = TimesheetStats::compute(entries, week, f.now0);
        QCOMPARE(stats.billableCents, TimeValue::maximumCents);
    }

    void clippingRunningAndBilled()
    {
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"), f.client(QStringLiteral("Acme")));
        p->setRateOverrideCents(9000);
        const DateInterval today{f.at(2025, 6, 4), f.at(2025, 6, 5)};
        // Only the hour after midnight counts, in time and in money.
        const TimeEntryPtr night = f.finished(f.at(2025, 6, 3, 23), f.at(2025, 6, 4, 1), p);
        // Frozen at 50.00 an hour although the project now bills 90.00.
        const TimeEntryPtr billed = f.finished(f.at(2025, 6, 4, 8), f.at(2025, 6, 4, 9), p);
        billed->setBilledRateCents(5000);
        f.bill({billed});
        // Two hours up to now, never unbilled.
        const TimeEntryPtr running = f.running(f.at(2025, 6, 4, 12), p);
        // No project: worth nothing without a frozen rate.
        const TimeEntryPtr loose = f.finished(f.at(2025, 6, 4, 10), f.at(2025, 6, 4, 11), nullptr);

        // Clipped to today, 23:00–01:00 keeps only 00:00–01:00, which is 3600 s.
        QCOMPARE(TimesheetStats::clippedSeconds(*night, today, f.now0), 3600.0);
        // A running entry counts up to now0. From 12:00 that gives 7200 s, so now0 falls at 14:00.
        QCOMPARE(TimesheetStats::clippedSeconds(*running, today, f.now0), 7200.0);
        // The night entry lies wholly outside the following day, so it yields 0 rather than a
        // negative span.
        QCOMPARE(TimesheetStats::clippedSeconds(*night, {f.at(2025, 6, 5), f.at(2025, 6, 6)}, f.now0), 0.0);

        const TimesheetStats stats = TimesheetStats::compute({running, loose, billed, night}, today, f.now0);
        QCOMPARE(stats.entryCount, 4);
        // Tracked time is running 7200 + loose 3600 + billed 3600 + the night entry's clipped 3600
        // = 18000 s.
        QCOMPARE(stats.trackedSeconds, 4 * 3600.0 + 3600.0);
        // Money: the night hour at 9000, the billed hour at its frozen 5000, and the running two
        // hours at 9000 each, 18000. The loose entry adds 0.
        QCOMPARE(stats.billableCents, qint64(9000 + 5000 + 18000));
        // Unbilled time leaves out the billed and the running entry: night 3600 + loose 3600 =
        // 7200 s. It is worth 9000 because the loose entry adds nothing.
        QCOMPARE(stats.unbilledSeconds, 7200.0);
        QCOMPARE(stats.unbilledCents, qint64(9000));
    }

    void currency()
    {
        TimesheetFixture f;
        const ProjectPtr dollars = f.project(QStringLiteral("D"), f.client(QStringLiteral("Acme")));
        const ProjectPtr euros =
            f.project(QStringLiteral("E"), f.client(QStringLiteral("Birch"), QStringLiteral("EUR")));
        const ProjectPtr noClient = f.project(QStringLiteral("N"));
        const Instant nine = f.at(2025, 6, 2, 9);
        const TimeEntryPtr d = f.finished(nine, nine + 3600, dollars);
        const TimeEntryPtr e = f.finished(nine, nine + 3600, euros);
        const TimeEntryPtr n = f.finished(nine, nine + 3600, noClient);
        const TimeEntryPtr none = f.finished(nine, nine + 3600, nullptr);
        using Code = std::optional<QString>;
        // Entries without a client do not vote, whether their project has no client or they have
        // no project. With no vote at all, the code is USD.
        QCOMPARE(TimesheetStats::statsCurrencyCode({n, none}), Code(QStringLiteral("USD")));
        // A single client currency among clientless entries decides the code.
        QCOMPARE(TimesheetStats::statsCurrencyCode({e, n, none}), Code(QStringLiteral("EUR")));
        // Clients in USD and EUR disagree, so the code is empty, and compute passes that empty
        // code on.
        QCOMPARE(TimesheetStats::statsCurrencyCode({d, n, e}), Code());
        QCOMPARE(TimesheetStats::compute({d, e}, {nine, nine + 86400}, f.now0).currency, Code());
    }
};

QTEST_GUILESS_MAIN(TimesheetStatsTest)
#include "tst_timesheetstats.moc"
