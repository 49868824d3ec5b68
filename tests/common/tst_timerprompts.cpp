/*
 * Drives the long-running warning and the away prompt through a ScreenFixture made fresh for each
 * test, moving its clock and timer by hand. The warning is expected to appear once an entry has
 * run ten hours and the timer has ticked, to offer stops at fixed offsets from the start plus Now,
 * and on a choice to end the entry, stop ticking and leave nothing unsaved. The away prompt is
 * expected to add up the timer's away intervals, leave the entry running on Keep, and on Discard
 * split it around the sleeps. With nothing running neither widget shows.
 */
#include "ScreenFixture.h"

#include "common/AwayPrompt.h"
#include "common/LongRunningWarning.h"
#include "common/PromptButton.h"
#include "model/Formatting.h"

#include <QMenu>
#include <QtTest>

using TestCalendars::at;

namespace {

// Times as the user's locale writes them ("9:05 AM" in en_US, "09:05" in de_DE).
QString shortTime(Instant instant)
{
    // Expected labels go through the locale's short time format, so the comparisons hold whatever
    // locale the tests run in.
    return shortTimeFormatter().string(instant);
}

} // namespace

class TimerPromptsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init builds a new fixture before every test function and every data row,
    // and cleanup drops it; no entry or clock setting carries over between them.
    std::unique_ptr<ScreenFixture> f;
    Instant start;
    ProjectPtr site;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ScreenFixture>();
        start = at(f->calendar, 2025, 6, 2, 8, 5);
        site = f->project(QStringLiteral("Site"));
    }

    void cleanup() { f.reset(); }

    void warningFromTenHours()
    {
        QWidget host;
        auto* warning = new LongRunningWarning(f->timer, &host);
        QVERIFY(warning->isHidden());
        f->clock.set(start + 9 * 3600 + 59 * 60);
        // The entry starts with the clock already at 9 h 59 min, one minute short, so the warning
        // must stay hidden.
        f->running(start, site);
        QVERIFY(warning->isHidden());
        // Exactly ten hours after the start, followed by a tick, is the first point at which the
        // warning is expected.
        f->clock.set(start + 10 * 3600);
        f->timer.tick();
        QVERIFY(!warning->isHidden());
        QCOMPARE(warning->message(), QStringLiteral("Running a long time — forgot to stop?"));
        QCOMPARE(warning->stopAtButton()->text(), QStringLiteral("Stop at…"));

        // Separators are recorded as "-" so the whole menu, four offsets, a separator and Now, is
        // compared as one list.
        QStringList titles;
        for (QAction* action : warning->stopAtMenu()->actions())
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(titles, QStringList({"1 h after start (" + shortTime(start + 3600) + ")",
                                      "2 h after start (" + shortTime(start + 2 * 3600) + ")",
                                      "4 h after start (" + shortTime(start + 4 * 3600) + ")",
                                      "8 h after start (" + shortTime(start + 8 * 3600) + ")", "-", "Now"}));
    }

    void stopAtChoices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("endAfterStart");
        QTest::newRow("1 h") << 0 << 3600.0;
        QTest::newRow("2 h") << 1 << 7200.0;
        // Index 3 is the 8 h choice; the 4 h choice at index 2 is left out of these rows.
        QTest::newRow("8 h") << 3 << 28800.0;
        // Index 5 is Now, past the separator at index 4; 36500 s is where the clock stands, 10 h 8
        // min 20 s after the start.
        QTest::newRow("now") << 5 << 36500.0;
    }

    void stopAtChoices()
    {
        QFETCH(int, index);
        QFETCH(double, endAfterStart);
        QWidget host;
        auto* warning = new LongRunningWarning(f->timer, &host);
        f->clock.set(start + 36500);
        const TimeEntryPtr entry = f->running(start, site);
        warning->stopAtMenu()->actions().at(index)->trigger();
        QVERIFY(!f->timer.running());
        QVERIFY(!f->timer.isTicking());
        QCOMPARE(entry->end(), std::optional<Instant>(start + endAfterStart));
        // Stopping is expected to save at once, so the context holds no pending changes.
        QVERIFY(!f->context().hasChanges());
        QVERIFY(warning->isHidden());
    }

    void awayPromptKeepAndDiscard_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("keep") << false;
        QTest::newRow("discard") << true;
    }

    void awayPromptKeepAndDiscard()
    {
        QFETCH(bool, discard);
        QWidget host;
        auto* prompt = new AwayPrompt(f->timer, &host);
        QVERIFY(prompt->isHidden());
        const Instant eight = at(f->calendar, 2025, 6, 2, 8);
        f->clock.set(at(f->calendar, 2025, 6, 2, 15));
        const TimeEntryPtr entry = f->running(eight, site);
        entry->setNotes(QStringLiteral("X"));
        // Saved with its notes, so Discard can be checked for copying them into the entries it
        // makes.
        f->context().save();
        // The two sleeps last 15 and 50 minutes, which adds up to the 1:05 in the message.
        const DateInterval first{at(f->calendar, 2025, 6, 2, 12), at(f->calendar, 2025, 6, 2, 12, 15)};
        const DateInterval second{at(f->calendar, 2025, 6, 2, 14), at(f->calendar, 2025, 6, 2, 14, 50)};
        f->timer.setAwayIntervals({first, second});
        QVERIFY(!prompt->isHidden());
        QCOMPARE(prompt->message(), QStringLiteral("Computer slept for 1:05. Keep that time?"));
        QCOMPARE(prompt->discardButton()->toolTip(),
                 "Remove the sleep time from this entry (first sleep at " + shortTime(first.start) + ")");

        // Either button is expected to hide the prompt and clear the timer's away intervals.
        QTest::mouseClick(discard ? prompt->discardButton() : prompt->keepButton(), Qt::LeftButton);
        QVERIFY(prompt->isHidden());
        QVERIFY(f->timer.awayIntervals().isEmpty());
        if (!discard) {
            QCOMPARE(f->timer.running(), entry);
            QVERIFY(entry->isRunning());
            return;
        }
        // Discard ends the entry where the first sleep began, keeps the time between the sleeps as
        // a finished entry, and starts a new running entry after the last sleep, so three entries
        // exist, sorted by start.
        QCOMPARE(entry->end(), std::optional<Instant>(first.start));
        const auto entries = f->context().fetch<TimeEntry>(
            {{}, [](const TimeEntry& a, const TimeEntry& b) { return a.start() < b.start(); }});
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[1]->start(), first.end);
        QCOMPARE(entries[1]->end(), std::optional<Instant>(second.start));
        QCOMPARE(entries[1]->notes(), QStringLiteral("X"));
        QCOMPARE(entries[2], f->timer.running());
        QCOMPARE(entries[2]->start(), second.end);
        QCOMPARE(entries[2]->project(), site);
        QCOMPARE(entries[2]->notes(), QStringLiteral("X"));
        QVERIFY(!f->context().hasChanges());
    }

    void nothingWhileIdle()
    {
        QWidget host;
        auto* warning = new LongRunningWarning(f->timer, &host);
        auto* prompt = new AwayPrompt(f->timer, &host);
        host.show();
        QVERIFY(!warning->isVisible());
        QVERIFY(!prompt->isVisible());
        // While idle the stop-at menu is expected to hold no actions at all.
        QVERIFY(warning->stopAtMenu()->actions().isEmpty());
    }
};

QTEST_MAIN(TimerPromptsTest)
#include "tst_timerprompts.moc"
