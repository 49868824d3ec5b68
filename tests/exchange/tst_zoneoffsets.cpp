/*
 * Tests ZoneOffsets against QTimeZone and Calendar. offsetAt must equal QTimeZone's offset for
 * many instants, from 1901 to 2100, in several zones. ISO 8601 text formatted with that offset
 * must match text formatted with the zone. instant() must turn Berlin wall times in the skipped
 * and repeated hours into the stated UTC moments. It must also agree with Calendar for every
 * quarter hour on days around transitions in the 1940s and in 2025.
 */
#include "exchange/ISO8601.h"
#include "exchange/ZoneOffsets.h"
#include "model/Calendar.h"

#include <QTest>

class ZoneOffsetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offsetsMatchTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"})
            QTest::newRow(zone) << QByteArray(zone);
    }

    void offsetsMatchTheZone()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone timeZone(zone);
        ZoneOffsets zoneOffsets(timeZone);
        // Forward, backward and scattered, from 1901 to 2100, landing on and around changes.
        std::vector<Instant> instants;
        // Steps of 3.7 days plus a quarter second move each sample to a different time of day and
        // fraction of a second.
        for (Instant t = -2.2e9; t < 4.1e9; t += 86400.0 * 3.7 + 0.25)
            instants.push_back(t);
        // Walking backward in 29-hour steps checks the offsets when instants arrive in falling
        // order.
        for (Instant t = 4.1e9; t > 1.0e9; t -= 3600.0 * 29)
            instants.push_back(t);
        for (int i = 0; i < 2000; ++i)
            instants.push_back(-2.0e9 + std::fmod(i * 7.919e6 * 13.0, 6.0e9));
        const auto change = timeZone.nextTransition(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
        // UTC has no transitions, so atUtc is invalid and these extra samples are skipped.
        if (change.atUtc.isValid()) {
            for (int d = -2; d <= 2; ++d)
                instants.push_back(double(change.atUtc.toSecsSinceEpoch() + d) + 0.5);
        }
        for (const Instant t : instants) {
            // floor rounds negative fractional instants downward: -1.5 becomes -2, where
            // truncation would give -1.
            const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(t)), QTimeZone::utc());
            QCOMPARE(zoneOffsets.offsetAt(t), timeZone.offsetFromUtc(at));
            QCOMPARE(ISO8601::format(t, zoneOffsets.offsetAt(t)), ISO8601::format(t, timeZone));
        }
    }

    void wallTimesAcrossChanges()
    {
        ZoneOffsets berlin(QTimeZone("Europe/Berlin"));
        auto utc = [](int month, int day, int hour, int minute) {
            return toInstant(QDateTime(QDate(2025, month, day), QTime(hour, minute), QTimeZone::utc()));
        };
        QCOMPARE(berlin.instant(QDate(2025, 3, 14), QTime(9, 0)), utc(3, 14, 8, 0));
        QCOMPARE(berlin.instant(QDate(2025, 7, 14), QTime(9, 0)), utc(7, 14, 7, 0));
        // Skipped hour: the moment of the change, shown as 03:00.
        QCOMPARE(berlin.instant(QDate(2025, 3, 30), QTime(2, 30)), utc(3, 30, 1, 0));
        QCOMPARE(berlin.instant(QDate(2025, 3, 30), QTime(3, 0)), utc(3, 30, 1, 0));
        // Repeated hour: the first time round.
        QCOMPARE(berlin.instant(QDate(2025, 10, 26), QTime(2, 30)), utc(10, 26, 0, 30));
        // 03:00 comes after the repeated hour, at +1, so it is 02:00 UTC.
        QCOMPARE(berlin.instant(QDate(2025, 10, 26), QTime(3, 0)), utc(10, 26, 2, 0));
    }

    void agreesWithTheCalendar_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"})
            QTest::newRow(zone) << QByteArray(zone);
    }

    // The file readers' cached clock and the screens' calendar read a wall time alike: every
    // quarter hour of the days around each change, before 1970 (Berlin's double summer time) and now.
    void agreesWithTheCalendar()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone timeZone(zone);
        ZoneOffsets zoneOffsets(timeZone);
        const Calendar calendar{timeZone};
        QList<QDate> days{QDate(2025, 1, 15), QDate(1955, 7, 1)};
        for (const auto& [from, to] : {std::pair{1945, 1950}, std::pair{2025, 2026}}) {
            const auto changes = timeZone.transitions(QDateTime(QDate(from, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                                      QDateTime(QDate(to, 1, 1), QTime(0, 0), QTimeZone::utc()));
            for (const QTimeZone::OffsetData& change : changes) {
                // The transition's local date, so its neighbouring days are taken as wall-clock
                // days in the zone.
                const QDate day = change.atUtc.toTimeZone(timeZone).date();
                days << day.addDays(-1) << day << day.addDays(1);
            }
        }
        for (const QDate& day : std::as_const(days)) {
            for (int minute = 0; minute < 24 * 60; minute += 15) {
                const QTime time(minute / 60, minute % 60);
                QCOMPARE(zoneOffsets.instant(day, time), calendar.instant(day, time));
            }
        }
    }
};

QTEST_GUILESS_MAIN(ZoneOffsetsTest)
#include "tst_zoneoffsets.moc"
