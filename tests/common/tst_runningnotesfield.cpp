// The running entry's notes field, in the panel's card and in the timesheet's banner: it shows
// and stores the whole of long notes.
#include "ScreenFixture.h"

#include "menubar/RunningCard.h"
#include "timesheet/NowTrackingBanner.h"

#include <QLineEdit>
#include <QtTest>

class RunningNotesFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry with 40,000 characters of notes continued; a key typed and taken back, then
    // Return: all of them stored.
    void longNotesRoundTrip_data()
    {
        QTest::addColumn<bool>("banner");
        QTest::newRow("panel's card") << false;
        QTest::newRow("timesheet's banner") << true;
    }

    void longNotesRoundTrip()
    {
        QFETCH(bool, banner);
        ScreenFixture f;
        const Instant start = TestCalendars::at(f.calendar, 2025, 6, 2, 9);
        f.clock.set(start + 7200);
        QString notes;
        for (int i = 0; notes.size() < 40000; ++i)
            notes += QString::number(i) + QLatin1Char(' ');
        notes.truncate(40000);
        const TimeEntryPtr earlier = f.finished(start, start + 3600, f.project(QStringLiteral("Site")), notes);
        f.context().save();
        const TimeEntryPtr entry = f.timer.continueTracking(earlier);
        QVERIFY(entry);

        std::unique_ptr<QWidget> host;
        QLineEdit* field = nullptr;
        if (banner) {
            auto* shown = new NowTrackingBanner(f.environment(), entry);
            field = shown->notesField();
            host.reset(shown);
        } else {
            auto* shown = new RunningCard(f.timer, entry);
            field = shown->notesField();
            host.reset(shown);
        }
        QCOMPARE(field->text(), notes);
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("!"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(entry->notes().size(), notes.size());
        QCOMPARE(entry->notes(), notes);
        QVERIFY(!f.context().hasChanges());
    }
};

QTEST_MAIN(RunningNotesFieldTest)
#include "tst_runningnotesfield.moc"
