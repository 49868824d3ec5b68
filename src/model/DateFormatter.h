#pragma once

#include "model/Instant.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <unicode/udat.h>

// Dates or times as the locale writes them, in one time zone (ICU's date styles and patterns: Qt
// has no "medium" date and no pattern for a month and day in the locale's order). Made once and
// reused: creating one loads locale data.
class DateFormatter
{
public:
    enum class Style {
        mediumDate,   // "Mar 14, 2025" in en_US, no time
        shortTime,    // "9:41 AM" in en_US, no date
        monthDay,     // "Mar 14" in en_US: abbreviated month and day, no year
        weekday,      // "Friday" in en_US
        shortWeekday, // "Fri" in en_US
        dayOfMonth,   // "14": the day number in the locale's digits
    };

    DateFormatter(Style style, const QLocale& locale, const QTimeZone& zone);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString string(Instant instant) const;

private:
    UDateFormat* m_format = nullptr;
};
