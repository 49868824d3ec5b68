#include "model/Formatting.h"

#include <cmath>

namespace {

// Whole seconds towards zero, never below 0, never beyond what the arithmetic holds.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    constexpr double limit = 9.0e15;
    return static_cast<qint64>(std::trunc(std::min(seconds, limit)));
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString formatHundredths(qint64 hundredths)
{
    const qint64 whole = hundredths / 100;
    const qint64 rest = hundredths % 100;
    if (rest == 0)
        return QString::number(whole);
    return QString::number(whole) + QLatin1Char('.') + twoDigits(rest < 0 ? -rest : rest);
}

QString formatHours(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    return QString::number(s / 3600) + QLatin1Char(':') + twoDigits((s / 60) % 60);
}

QString formatHoursMinutesSeconds(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    return formatHours(static_cast<double>(s)) + QLatin1Char(':') + twoDigits(s % 60);
}
