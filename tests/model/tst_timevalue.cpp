/*
 * Checks TimeValue's money and time arithmetic with data-driven rows. valueOfTime turns seconds
 * and an hourly rate in cents into rounded, clamped cents. addCents adds without passing
 * maximumCents. secondsInPeriod counts how much of one TimeEntry falls inside a period. Each data
 * function's columns are fetched by name in the test function of the same name, so the two must
 * stay in step.
 */
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "model/TimeValue.h"

#include <QtTest>
#include <limits>

class TimeValueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOfTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("rateCents");
        QTest::addColumn<qint64>("cents");
        // 1200 s is a third of an hour, so 10000 × 1200 / 3600 = 3333.33, which rounds to 3333.
        QTest::newRow("twenty minutes at 100/h") << 1200.0 << qint64(10000) << qint64(3333);
        // 18 s at 100 cents an hour is exactly half a cent, the tie that shows which way halves
        // go.
        QTest::newRow("a half cent rounds away from zero") << 18.0 << qint64(100) << qint64(1);
        QTest::newRow("negative half rounds away from zero") << -18.0 << qint64(100) << qint64(-1);
        QTest::newRow("no rate") << 3600.0 << qint64(0) << qint64(0);
        QTest::newRow("infinite time is worth nothing")
            << std::numeric_limits<double>::infinity() << qint64(100) << qint64(0);
        QTest::newRow("not a number is worth nothing")
            << std::numeric_limits<double>::quiet_NaN() << qint64(100) << qint64(0);
        // 1e12 seconds at the largest rate is far beyond qint64, so the result is expected to stop
        // at maximumCents rather than wrap.
        QTest::newRow("clamped high") << 1e12 << std::numeric_limits<qint64>::max() << TimeValue::maximumCents;
        QTest::newRow("clamped low") << 1e12 << std::numeric_limits<qint64>::min() << -TimeValue::maximumCents;
    }

    void valueOfTime()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, rateCents);
        QFETCH(qint64, cents);
        QCOMPARE(TimeValue::valueOfTime(seconds, rateCents), cents);
    }

    void addCentsSaturates()
    {
        QCOMPARE(TimeValue::addCents(3333, 3333), qint64(6666));
        QCOMPARE(TimeValue::addCents(TimeValue::maximumCents, TimeValue::maximumCents), TimeValue::maximumCents);
        QCOMPARE(TimeValue::addCents(-TimeValue::maximumCents, -1), -TimeValue::maximumCents);
    }

    void secondsInPeriod_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end"); // negative: running
        QTest::addColumn<double>("seconds");
        // The period is [1000, 2000); now is 1500.
        QTest::newRow("inside") << 1100.0 << 1200.0 << 100.0;
        // Entries are clipped to the period: 500 to 1200 counts only 1000 to 1200, which is 200
        // seconds.
        QTest::newRow("starts before") << 500.0 << 1200.0 << 200.0;
        QTest::newRow("ends after") << 1900.0 << 2500.0 << 100.0;
        QTest::newRow("covers the period") << 0.0 << 3000.0 << 1000.0;
        QTest::newRow("before the period") << 100.0 << 900.0 << 0.0;
        QTest::newRow("after the period") << 2100.0 << 2200.0 << 0.0;
        QTest::newRow("end before start") << 1300.0 << 1200.0 << 0.0;
        // A running entry ends at now, 1500. From 1200 that gives 300; from 800 it is clipped to
        // 1000 to 1500, which gives 500.
        QTest::newRow("running counts to now") << 1200.0 << -1.0 << 300.0;
        QTest::newRow("running from before") << 800.0 << -1.0 << 500.0;
    }

    void secondsInPeriod()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, seconds);
        // No end is set for a running row, so secondsInPeriod has to use the now argument, 1500.
        const auto entry = TimeEntry::make(start, nullptr);
        if (end >= 0)
            entry->setEnd(end);
        QCOMPARE(TimeValue::secondsInPeriod(*entry, DateInterval{1000, 2000}, 1500), seconds);
    }
};

QTEST_GUILESS_MAIN(TimeValueTest)
#include "tst_timevalue.moc"
