// The timesheet's range, filters, day grouping, selection rules and delete and move actions.

#include "TimesheetWeek.h"

#include "timesheet/TimesheetModel.h"

#include <QSignalSpy>
#include <QtTest>

class TimesheetModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row stores a range title in the preferences and expects the half-open range from the
    // first day's midnight to the midnight after the last day. With the fixture's clock on
    // Wednesday the 4th and weeks starting on Monday, "This Week" runs from the 2nd to the 9th and
    // "Today" ends at the 5th's midnight. The last two rows show that a title naming no preset, or
    // one cased differently, falls back to this week.
    void dateRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("end");
        QTest::newRow("today") << "Today" << QDate(2025, 6, 4) << QDate(2025, 6, 5);
        QTest::newRow("yesterday") << "Yesterday" << QDate(2025, 6, 3) << QDate(2025, 6, 4);
        QTest::newRow("this week") << "This Week" << QDate(2025, 6, 2) << QDate(2025, 6, 9);
        QTest::newRow("last week") << "Last Week" << QDate(2025, 5, 26) << QDate(2025, 6, 2);
        QTest::newRow("this month") << "This Month" << QDate(2025, 6, 1) << QDate(2025, 7, 1);
        QTest::newRow("last month") << "Last Month" << QDate(2025, 5, 1) << QDate(2025, 6, 1);
        QTest::newRow("this year") << "This Year" << QDate(2025, 1, 1) << QDate(2026, 1, 1);
        // With no custom dates stored, the custom range starts a week back from the clock and runs
        // through today; the later bound is rounded up to the next midnight, so the range ends on
        // the 5th rather than the 4th.
        QTest::newRow("custom: a week ago to today in full") << "Custom" << QDate(2025, 5, 28) << QDate(2025, 6, 5);
        QTest::newRow("unknown title reads as this week") << "Fortnight" << QDate(2025, 6, 2) << QDate(2025, 6, 9);
        QTest::newRow("titles match exactly") << "this week" << QDate(2025, 6, 2) << QDate(2025, 6, 9);
    }

    void dateRange()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, first);
        QFETCH(QDate, end);
        // The fixture is declared before the model, so it is destroyed after it; the calendar
        // lambda captures it by reference and must not outlive it.
        TimesheetFixture f;
        f.preferences.setValue(PreferenceKey::timesheetRange, stored);
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        // presetRaw hands back the stored text as written, even when the range falls back to this
        // week.
        QCOMPARE(model.presetRaw(), stored);
        // f.at with a date alone gives that day's midnight in the fixture's calendar, so both
        // bounds are compared as instants.
        QCOMPARE(model.dateRange(), (DateInterval{f.at(first.year(), first.month(), first.day()),
                                                  f.at(end.year(), end.month(), end.day())}));
    }

    // The custom bounds may be set in either order: the earlier one is floored to its midnight and
    // the later one is rounded up to the next. From the 12th at 15:30 and to the 10th at 8:00 give
    // the 10th to the 13th; to the 12th at 1:00 then leaves the 12th alone.
    void customDaysInEitherOrder()
    {
        TimesheetFixture f;
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        model.setPresetSelection(DateRangePreset::custom);
        model.setCustomFrom(f.at(2025, 6, 12, 15, 30));
        model.setCustomTo(f.at(2025, 6, 10, 8));
        QCOMPARE(model.dateRange(), (DateInterval{f.at(2025, 6, 10), f.at(2025, 6, 13)}));
        model.setCustomTo(f.at(2025, 6, 12, 1));
        QCOMPARE(model.dateRange(), (DateInterval{f.at(2025, 6, 12), f.at(2025, 6, 13)}));
        // A preset follows the clock: past midnight "Today" is the next day.
        model.setPresetSelection(DateRangePreset::today);
        // Only the clock moves here, with no call on the model, so dateRange reads the clock each
        // time it is asked.
        f.clock.set(f.at(2025, 6, 5, 0, 1));
        QCOMPARE(model.dateRange(), (DateInterval{f.at(2025, 6, 5), f.at(2025, 6, 6)}));
    }

    // With nothing stored, the preset is this week and unbilled-only is off; each setter writes
    // through to the preferences, the preset as its title.
    void storedPreferences()
    {
        TimesheetFixture f;
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        QCOMPARE(model.presetSelection(), DateRangePreset::thisWeek);
        QVERIFY(!model.unbilledOnly());
        model.setPresetSelection(DateRangePreset::lastMonth);
        model.setUnbilledOnly(true);
        QCOMPARE(f.preferences.stringValue(PreferenceKey::timesheetRange), QStringLiteral("Last Month"));
        QCOMPARE(f.preferences.boolValue(PreferenceKey::timesheetUnbilledOnly), true);
        // A screen made later starts from what is stored; custom dates start a week back.
        TimesheetModel later(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        QCOMPARE(later.presetSelection(), DateRangePreset::lastMonth);
        QVERIFY(later.unbilledOnly());
        QCOMPARE(later.customFrom(), f.at(2025, 5, 28, 14));
        QCOMPARE(later.customTo(), f.now0);
        // A stored title that names no preset stays stored until a preset is chosen.
        f.preferences.setValue(PreferenceKey::timesheetRange, QStringLiteral("Fortnight"));
        QCOMPARE(later.presetSelection(), DateRangePreset::thisWeek);
        QCOMPARE(later.presetRaw(), QStringLiteral("Fortnight"));
    }

    // Each row lists the notes of the entries expected, newest start first. An entry is kept when
    // it overlaps the range rather than only when it starts in it. A running entry counts up to
    // now, so it survives unbilled-only. Searches are trimmed of spaces and tabs but not of line
    // breaks, ignore case, and match as plain text.
    void filters_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("unbilled");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("notes");
        // "before and into" starts before the week and reaches into it, so it is listed although
        // its start lies outside the range.
        const QStringList week{"running",    symbols,      "zero",    "billed",         "late shift",
                               "no project", "docs draft", "kickoff", "before and into"};
        QTest::newRow("this week: overlaps, newest first") << "This Week"
                                                           << ""
                                                           << "" << false << "" << week;
        // "late shift" started the night before and runs past midnight, so it appears under both
        // "Today" and "Yesterday".
        QTest::newRow("today: the running entry and the night before")
            << "Today"
            << ""
            << "" << false << "" << QStringList{"running", symbols, "zero", "billed", "late shift"};
        QTest::newRow("yesterday") << "Yesterday"
                                   << ""
                                   << "" << false << "" << QStringList{"late shift", "no project", "docs draft"};
        // The first two entries share a start; the expected order is the order the query returned
        // them in.
        QTest::newRow("last week: equal starts keep the query's order")
            << "Last Week"
            << ""
            << "" << false << "" << QStringList{"ends at start", "before and into", "last week"};
        QTest::newRow("unbilled keeps the running entry")
            << "This Week"
            << ""
            << "" << true << "" << QStringList{"running",    symbols,      "zero",    "late shift",
                                               "no project", "docs draft", "kickoff", "before and into"};
        // A client filter drops entries that have no project, since they belong to no client.
        QTest::newRow("client: entries without a project go")
            << "This Week"
            << "HARBOR Corp"
            << "" << false << "" << QStringList{"zero", "billed", "kickoff"};
        QTest::newRow("project") << "This Week"
                                 << ""
                                 << "Docs" << false << "" << QStringList{"running", symbols, "docs draft"};
        // "  harbor " is trimmed and matched without case against the client's name, which is
        // "HARBOR Corp".
        QTest::newRow("search finds the client's name")
            << "This Week"
            << ""
            << "" << false << "  harbor " << QStringList{"zero", "billed", "kickoff"};
        // A search made only of blanks trims to nothing and filters nothing out, so the whole week
        // is listed.
        QTest::newRow("search of blanks matches all") << "This Week"
                                                      << ""
                                                      << "" << false << " \t " << week;
        QTest::newRow("search trims tabs, finds the project")
            << "This Week"
            << ""
            << "" << false << "\tDOCS\t" << QStringList{"running", symbols, "docs draft"};
        // ".*", "a+b (x)" and the emoji each match only the entry whose notes contain them
        // literally; none of them is read as a pattern.
        QTest::newRow("pattern characters are plain text") << "This Week"
                                                           << ""
                                                           << "" << false << ".*" << QStringList{symbols};
        QTest::newRow("brackets and plus") << "This Week"
                                           << ""
                                           << "" << false << "a+b (x)" << QStringList{symbols};
        QTest::newRow("emoji") << "This Week"
                               << ""
                               << "" << false << "🎉" << QStringList{symbols};
        QTest::newRow("line breaks are not trimmed") << "This Week"
                                                     << ""
                                                     << "" << false << "line\nbreak" << QStringList{symbols};
        // The leading line break is kept, and no notes contain it before "kickoff", so nothing is
        // listed.
        QTest::newRow("a leading line break must match") << "This Week"
                                                         << ""
                                                         << "" << false << "\nkickoff" << QStringList{};
        // The filters narrow one after another: the client, its project, unbilled and the text
        // "kick" leave "kickoff" alone.
        QTest::newRow("all filters together") << "This Week"
                                              << "HARBOR Corp"
                                              << "Site" << true << "kick" << QStringList{"kickoff"};
    }

    // Besides the list, every entry in the store is put to matchesFilters with the same range and
    // clock, so the single-entry test and the bulk query cannot disagree on any entry.
    void filters()
    {
        QFETCH(QString, preset);
        QFETCH(QString, client);
        QFETCH(QString, project);
        QFETCH(bool, unbilled);
        QFETCH(QString, search);
        QFETCH(QStringList, notes);
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        lib.setFilters(preset, client, project, unbilled, search);
        const std::vector<TimeEntryPtr> filtered = model.filteredEntries();
        QCOMPARE(notesOf(filtered), notes);
        // The one-entry test agrees with the list.
        for (const TimeEntryPtr& entry : lib.entries()) {
            const bool listed = std::find(filtered.begin(), filtered.end(), entry) != filtered.end();
            QCOMPARE(model.matchesFilters(*entry, model.dateRange(), lib.clock.now()), listed);
        }
    }

    // entriesByDay puts each entry under every day it overlaps within the range, newest day first,
    // and within a day newest start first. "late shift" crosses midnight and so appears under both
    // the 4th and the 3rd.
    void groupsByDayNewestFirst()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        const std::vector<DayGroup> days = model.entriesByDay(model.filteredEntries());
        QCOMPARE(days.size(), size_t(3));
        QCOMPARE(days[0].day, lib.at(2025, 6, 4));
        // The zero-length entry is listed under the day it starts.
        QCOMPARE(notesOf(days[0].entries), (QStringList{"running", symbols, "zero", "billed", "late shift"}));
        QCOMPARE(days[1].day, lib.at(2025, 6, 3));
        QCOMPARE(notesOf(days[1].entries), (QStringList{"late shift", "no project", "docs draft"}));
        // What lies before the range's first day makes no day of its own.
        QCOMPARE(days[2].day, lib.at(2025, 6, 2));
        QCOMPARE(notesOf(days[2].entries), (QStringList{"kickoff", "before and into"}));

        // Under last week the same "before and into" entry is grouped with last week's days; an
        // empty list of entries gives no days at all.
        model.setPresetSelection(DateRangePreset::lastWeek);
        const std::vector<DayGroup> last = model.entriesByDay(model.filteredEntries());
        QCOMPARE(last.size(), size_t(2));
        QCOMPARE(notesOf(last[0].entries), (QStringList{"ends at start", "before and into"}));
        QCOMPARE(notesOf(last[1].entries), (QStringList{"last week"}));
        QVERIFY(model.entriesByDay({}).empty());
    }

    // An entry running since 22:00 on the 3rd overlaps both days. Under "Today" only the 4th is in
    // range, so there is one group; under this week it also fills the 3rd, giving two.
    void runningEntryFromYesterday()
    {
        TimesheetFixture f;
        f.running(f.at(2025, 6, 3, 22), f.project(QStringLiteral("Night")), QStringLiteral("overnight"));
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        model.setPresetSelection(DateRangePreset::today);
        std::vector<DayGroup> days = model.entriesByDay(model.filteredEntries());
        QCOMPARE(days.size(), size_t(1));
        QCOMPARE(days[0].day, f.at(2025, 6, 4));
        model.setPresetSelection(DateRangePreset::thisWeek);
        days = model.entriesByDay(model.filteredEntries());
        QCOMPARE(days.size(), size_t(2));
        QCOMPARE(days[1].day, f.at(2025, 6, 3));
    }

    // "fortnight" runs to 10:00 on Monday the 2nd and so overlaps the week; "hour" ends on the 1st
    // and does not; the entry running since April overlaps because it counts up to now. The list
    // is ordered newest start first, so "fortnight" comes before "since April".
    void entriesStartedLongBeforeTheRange()
    {
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"));
        const TimeEntryPtr fortnight =
            f.finished(f.at(2025, 5, 19, 10), f.at(2025, 6, 2, 10), p, QStringLiteral("fortnight"));
        const TimeEntryPtr hour = f.finished(f.at(2025, 6, 1, 9), f.at(2025, 6, 1, 10), p, QStringLiteral("hour"));
        f.running(f.at(2025, 4, 10, 9), p, QStringLiteral("since April"));
        f.context().save();
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        QCOMPARE(notesOf(model.filteredEntries()), (QStringList{"fortnight", "since April"}));
        // Edits are seen at once, saved or not: an entry made longer reaches into the week...
        hour->setEnd(f.at(2025, 6, 2, 12));
        QCOMPARE(notesOf(model.filteredEntries()), (QStringList{"hour", "fortnight", "since April"}));
        // ...and one made shorter leaves it.
        fortnight->setEnd(f.at(2025, 5, 20, 10));
        QCOMPARE(notesOf(model.filteredEntries()), (QStringList{"hour", "since April"}));
        QVERIFY(model.hasEntries());
        // A store that cannot be read shows nothing rather than failing.
        f.context().faults().fetch = true;
        QVERIFY(model.filteredEntries().empty());
        QVERIFY(!model.hasEntries());
    }

    // Notes are "x" for every fifth i, so 400 of the 2000 fail the "kept" search and 1600 remain.
    // "kept long", which ends an hour into the range, and the two open entries started before the
    // range make 1603. Starts are i/3 times 600 seconds, so each start is shared by three entries,
    // whose lengths are 0, 300 and 600 seconds.
    void aWalkInPiecesListsEveryEntryOnce()
    {
        // Three entries to a start, so that pieces end inside a run of equal starts; entries of
        // several days that reach into the range; running entries from long before it.
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"));
        const Instant from = f.at(2025, 5, 1);
        f.finished(from - 5 * 86400.0, from + 3600, p, QStringLiteral("kept long"));
        for (int i = 0; i < 2000; ++i) {
            const Instant start = from + (i / 3) * 600.0;
            f.finished(start, start + 300 * (i % 3), p, i % 5 ? QStringLiteral("kept %1").arg(i) : QStringLiteral("x"));
        }
        f.running(from - 10 * 86400.0, p, QStringLiteral("kept running"));
        f.open(from - 20 * 86400.0, p, QStringLiteral("kept, running too"));
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        model.setPresetSelection(DateRangePreset::custom);
        model.setCustomFrom(from);
        model.setCustomTo(f.at(2025, 6, 1));
        model.setSearch(QStringLiteral("kept"));
        const DateInterval range = model.dateRange();
        const std::vector<TimeEntryPtr> whole = model.filteredEntries();
        QCOMPARE(whole.size(), size_t(1600 + 3));

        // A deadline already past: every walk ends at the first look at the clock.
        std::vector<TimeEntryPtr> pieces;
        int walks = 0;
        // forEachFiltered walks newest first from the given instant and returns where the next
        // walk should resume, or nothing once the range is done. With an expired deadline, each
        // call stops at its first look at the clock. The concatenated pieces must equal the
        // one-call list in the same order, so no entry is lost or repeated where a piece ends
        // inside a run of equal starts.
        for (std::optional<Instant> before = range.end; before; ++walks) {
            before = model.forEachFiltered(range, f.clock.now(), *before, QDeadlineTimer(0),
                                           [&pieces](const TimeEntryPtr& entry) { pieces.push_back(entry); });
        }
        QVERIFY(walks > 5);
        QCOMPARE(pieces, whole);
    }

    // In the fixture's calendar, these two days are the ones on which the offset changes, making
    // them 23 and 25 hours long.
    void daylightSavingDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("hours");
        QTest::newRow("23-hour day") << QDate(2025, 3, 30) << 23;
        QTest::newRow("25-hour day") << QDate(2025, 10, 26) << 25;
    }

    void daylightSavingDays()
    {
        QFETCH(QDate, day);
        QFETCH(int, hours);
        TimesheetFixture f;
        const ProjectPtr p = f.project(QStringLiteral("P"));
        const Instant midnight = f.at(day.year(), day.month(), day.day());
        const Instant nextMidnight = midnight + hours * 3600.0;
        // The day's length is checked first, so that the expected day starts below rest on the
        // calendar and not on an assumed 24 hours.
        QCOMPARE(f.at(day.year(), day.month(), day.day() + 1), nextMidnight);
        // From 23:30 the evening before to 00:30 the morning after the short or long day.
        f.finished(midnight - 1800, nextMidnight + 1800, p, QStringLiteral("across"));
        f.finished(nextMidnight - 60, nextMidnight, p, QStringLiteral("last minute"));
        TimesheetModel model(f.timer, f.preferences, f.clock.clock(), [&f] { return f.calendar; });
        model.setPresetSelection(DateRangePreset::custom);
        model.setCustomFrom(midnight - 3600);
        model.setCustomTo(nextMidnight + 3600);
        const std::vector<DayGroup> days = model.entriesByDay(model.filteredEntries());
        QCOMPARE(days.size(), size_t(3));
        QCOMPARE(days[0].day, nextMidnight);
        QCOMPARE(notesOf(days[0].entries), QStringList{"across"});
        QCOMPARE(days[1].day, midnight);
        QCOMPARE(notesOf(days[1].entries), (QStringList{"last minute", "across"}));
        // The day before is an ordinary 24-hour day, so its start is exactly 86400 seconds before
        // midnight.
        QCOMPARE(days[2].day, midnight - 86400);
    }

    // clearsSelection selects two shown entries, applies one change, and reports whether the
    // selection emptied. Every change to what is shown clears the selection; setting a value
    // already set, or a custom date while a preset is chosen, does not.
    void selectionRules()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        const std::vector<TimeEntryPtr> shown = model.filteredEntries();
        const EntryIds two{shown[0]->persistentModelID(), shown[1]->persistentModelID()};
        QSignalSpy filters(&model, &TimesheetModel::filtersChanged);

        auto clearsSelection = [&](const std::function<void()>& change) {
            model.setSelection(two);
            change();
            return model.selection().empty();
        };
        QVERIFY(clearsSelection([&] { model.setPresetSelection(DateRangePreset::thisMonth); }));
        QVERIFY(clearsSelection([&] { model.setUnbilledOnly(true); }));
        QVERIFY(clearsSelection([&] { model.setSearch(QStringLiteral("k")); }));
        QVERIFY(clearsSelection([&] { model.setProjectFilter(lib.site); }));
        // Another client shows all of its projects again.
        QVERIFY(clearsSelection([&] { model.setClientFilter(lib.harbor); }));
        // Choosing a client also drops the project filter, so the new client's projects are all
        // shown.
        QVERIFY(!model.projectFilter());
        // Setting what is already set is no change; custom dates keep the selection.
        QVERIFY(!clearsSelection([&] { model.setClientFilter(lib.harbor); }));
        QVERIFY(!clearsSelection([&] { model.setCustomFrom(lib.at(2025, 1, 1)); }));
        // The stored range changed elsewhere counts too, unless it is what is stored.
        auto storeRange = [&lib](const char* title) {
            lib.preferences.setValue(PreferenceKey::timesheetRange, QString::fromLatin1(title));
        };
        // The preset is "This Month" since the first change above, so storing the same title
        // changes nothing; storing "Today" counts as a change and clears the selection.
        QVERIFY(!clearsSelection([&] { storeRange("This Month"); }));
        QVERIFY(clearsSelection([&] { storeRange("Today"); }));
        QVERIFY(filters.count() > 0);

        // "Clear" resets client, project and search only.
        model.setProjectFilter(lib.site);
        model.setSearch(QStringLiteral("  "));
        QVERIFY(model.canClearFilters());
        model.clearFilters();
        QVERIFY(!model.clientFilter() && !model.projectFilter() && model.search().isEmpty());
        QVERIFY(!model.canClearFilters());
        QCOMPARE(model.presetSelection(), DateRangePreset::today);
        QVERIFY(model.unbilledOnly());
    }

    // The custom days run from the 2nd to the 4th, so the range ends on the 5th and both "running"
    // and "kickoff" are shown at first.
    void actionTargetsAndKeys()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        model.setPresetSelection(DateRangePreset::custom);
        model.setCustomFrom(lib.at(2025, 6, 2));
        model.setCustomTo(lib.at(2025, 6, 4));
        const TimeEntryPtr running = lib.entryNamed(QStringLiteral("running"));
        const TimeEntryPtr kickoff = lib.entryNamed(QStringLiteral("kickoff"));
        const TimeEntryPtr draft = lib.entryNamed(QStringLiteral("docs draft"));
        const EntryIds both{running->persistentModelID(), kickoff->persistentModelID()};

        // One selected entry opens with Return; two do not.
        model.setSelection({running->persistentModelID()});
        QCOMPARE(model.returnKeyTarget(), running);
        model.setSelection(both);
        QVERIFY(!model.returnKeyTarget());
        // A selected row acts on the selection, an unselected one on itself.
        QCOMPARE(model.actionTargets(*running), both);
        QCOMPARE(model.actionTargets(*draft), EntryIds{draft->persistentModelID()});
        // Narrowing the custom days keeps the selection, but hidden entries are never acted on.
        model.setCustomFrom(lib.at(2025, 6, 4));
        QCOMPARE(model.selection(), both);
        QCOMPARE(model.shownSelection(), EntryIds{running->persistentModelID()});
        QCOMPARE(model.actionTargets(*running), EntryIds{running->persistentModelID()});
        model.setSelection({kickoff->persistentModelID()});
        QVERIFY(!model.returnKeyTarget());
        QVERIFY(model.shownSelection().empty());
    }

    // In these three calls, deleteEntries answers true only in the call where a billed entry was
    // held back; it answers false both for an id that matches nothing and for an unbilled running
    // entry that was deleted.
    void deleteEntries()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        auto named = [&lib](const QString& notes) { return lib.entryNamed(notes); };
        const TimeEntryPtr billed = named(QStringLiteral("billed"));
        const TimeEntryPtr kickoff = named(QStringLiteral("kickoff"));
        const TimeEntryPtr lastWeek = named(QStringLiteral("last week"));
        const TimeEntryPtr running = named(QStringLiteral("running"));

        // Nothing to delete: no save, the selection stays.
        model.setSelection({kickoff->persistentModelID()});
        // No entry has this id, so nothing is saved and the selection is kept.
        QVERIFY(!model.deleteEntries({PersistentIdentifier{EntityKind::timeEntry, 9999}}));
        QCOMPARE(model.selection().size(), size_t(1));

        // Hidden entries can be deleted by id; billed ones stay and raise the notice.
        QVERIFY(model.deleteEntries(
            {billed->persistentModelID(), kickoff->persistentModelID(), lastWeek->persistentModelID()}));
        // A deleted entry may either be marked deleted or have left its context; the check accepts
        // both.
        QVERIFY(kickoff->isDeleted() || !kickoff->modelContext());
        QVERIFY(!lastWeek->modelContext());
        QVERIFY(billed->modelContext() && !billed->isDeleted());
        QVERIFY(model.selection().empty());
        QVERIFY(!lib.context().hasChanges());

        // The running entry deleted: the timer drops it.
        QVERIFY(!model.deleteEntries({running->persistentModelID()}));
        QVERIFY(!lib.timer.running());
        QVERIFY(lib.timer.elapsedText().isEmpty());
    }

    // Every shown entry is moved to the loose project, and the selection is unchanged afterwards.
    // "billed" stays on Site, so the first call, which includes it, answers true; moving the lone
    // running entry to Docs then answers false.
    void moveKeepsSelection()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        const std::vector<TimeEntryPtr> shown = model.filteredEntries();
        EntryIds ids;
        for (const TimeEntryPtr& entry : shown)
            ids.insert(entry->persistentModelID());
        model.setSelection(ids);
        QVERIFY(model.moveEntriesAction(ids, lib.loose));
        QCOMPARE(model.selection(), ids);
        for (const TimeEntryPtr& entry : shown)
            QCOMPARE(entry->project(), entry->notes() == "billed" ? lib.site : lib.loose);
        QVERIFY(!model.moveEntriesAction({shown.front()->persistentModelID()}, lib.docs));
    }

    // Deleting and saving the client that the filters name clears the client filter, and the
    // project filter goes with it. The client filter is cleared in reaction to the store, which is
    // why QTRY waits for it; the project list then shrinks to two.
    void filterRecordsLeavingTheStore()
    {
        TimesheetWeek lib;
        TimesheetModel& model = *lib.model;
        model.setClientFilter(lib.northwind);
        model.setProjectFilter(lib.docs);
        lib.context().deleteRecord(lib.northwind);
        lib.context().save();
        QTRY_VERIFY(!model.clientFilter());
        QVERIFY(!model.projectFilter());
        QCOMPARE(model.projects().size(), size_t(2));
    }
};

// The model needs no widgets; a core application's event loop is enough for the signals and for
// QTRY's waiting.
QTEST_GUILESS_MAIN(TimesheetModelTest)
#include "tst_timesheetmodel.moc"
