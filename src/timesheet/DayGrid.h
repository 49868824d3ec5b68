#pragma once

#include "model/Calendar.h"

#include <vector>

// The calendar days of a range that starts and ends at midnights, looked up once, so that many
// entries can be cut into days by comparing instants (a time-zone lookup per entry costs
// microseconds, too much for a year of entries). Only the days that overlap [from, to) are kept,
// so a custom range of centuries costs no more than the entries it holds.
class DayGrid
{
public:
    DayGrid(const DateInterval& range, Instant from, Instant to, const Calendar& calendar);

    int count() const { return static_cast<int>(m_bounds.size()) - 1; }
    Instant dayStart(int index) const { return m_bounds[static_cast<size_t>(index)]; }
    Instant dayEnd(int index) const { return m_bounds[static_cast<size_t>(index) + 1]; }

    // Calls visit(day index, seconds) for every day of the grid that [start, end) covers for some
    // time, in day order. A stretch that ends at a midnight gives nothing for the next day.
    template <class Visit>
    void forEachPiece(Instant start, Instant end, Visit visit) const
    {
        if (!(end > start) || count() <= 0)
            return;
        for (int i = firstDayEndingAfter(start); i < count() && dayStart(i) < end; ++i) {
            const double seconds = std::min(dayEnd(i), end) - std::max(dayStart(i), start);
            if (seconds > 0)
                visit(i, seconds);
        }
    }

    // The day of the grid holding the instant, or -1.
    int dayOf(Instant instant) const;

    // The number of calendar days in the range, whatever their length in seconds.
    static int dayCount(const DateInterval& range, const Calendar& calendar);

private:
    int firstDayEndingAfter(Instant instant) const;

    // Day starts, then the end of the last day.
    std::vector<Instant> m_bounds;
};
