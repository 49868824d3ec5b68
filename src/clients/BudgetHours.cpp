#include "clients/BudgetHours.h"

#include "model/TextTrimming.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// The C locale's number reading, whatever locale the process runs in.
double readCNumber(const char* text, char** end)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, end, cLocale);
}

} // namespace

std::optional<qint64> parseBudgetHours(const QString& text)
{
    const QString trimmed = trimmedOfBlanks(text).replace(QLatin1Char(','), QLatin1Char('.'));
    // strtod would skip these itself; a number must start right away.
    if (trimmed.isEmpty() || trimmed.front().isSpace())
        return std::nullopt;
    const QByteArray bytes = trimmed.toUtf8();
    char* end = nullptr;
    const double hours = readCNumber(bytes.constData(), &end);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    constexpr double beyond64Bits = 9223372036854775808.0;
    if (!std::isfinite(hours) || !(hours > 0) || std::round(hours) >= beyond64Bits)
        return std::nullopt;
    return static_cast<qint64>(std::round(hours));
}
