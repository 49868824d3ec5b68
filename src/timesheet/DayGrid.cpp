/*
 * Builds the grid's day bounds by walking the calendar one date at a time, and finds an instant's
 * day by binary search over them.
 */
#include "timesheet/DayGrid.h"

#include <algorithm>
#include <cmath>

DayGrid::DayGrid(const DateInterval& range, Instant from, Instant to, const Calendar& calendar)
{
    const Instant first = std::max(range.start, from);
    const Instant last = std::min(range.end, to);
    if (!(last > first))
        return;
    QDate date = calendar.date(first);
    // The first bound is the midnight of the clipped span's first day, never before the range's
    // start.
    Instant day = std::max(calendar.startOfDay(date), range.start);
    if (std::isnan(day))
        return;
    m_bounds.push_back(day);
    while (day < last) {
        date = date.addDays(1);
        const Instant next = calendar.startOfDay(date);
        // Not a number beyond the calendar's range; never walk backwards.
        if (!(next > day))
            break;
        m_bounds.push_back(std::min(next, range.end));
        day = next;
    }
    if (m_bounds.size() < 2)
        m_bounds.clear();
}

int DayGrid::firstDayEndingAfter(Instant instant) const
{
    // Searches day ends only. With bounds 0, 86400 and 172800, the instant 86400 finds 172800 and
    // gives day 1, while 86399 gives day 0.
    const auto it = std::upper_bound(m_bounds.begin() + 1, m_bounds.end(), instant);
    return static_cast<int>(it - m_bounds.begin()) - 1;
}

int DayGrid::dayOf(Instant instant) const
{
    if (count() <= 0)
        return -1;
    const int day = firstDayEndingAfter(instant);
    // Before the first start the search gives 0, and past the last end count(); these checks turn
    // both into -1.
    return day < count() && dayStart(day) <= instant ? day : -1;
}

int DayGrid::dayCount(const DateInterval& range, const Calendar& calendar)
{
    if (!(range.end > range.start))
        return 0;
    // Ten dates from one midnight to another give 10 across a clock change.
    return static_cast<int>(calendar.date(range.start).daysTo(calendar.date(range.end)));
}
