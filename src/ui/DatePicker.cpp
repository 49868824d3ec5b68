#include "ui/DatePicker.h"

#include "model/DateBounds.h"
#include "model/RegionSettings.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <cmath>

namespace {

// The locale's short date with the full year ("3/14/2025"), so no century is ever guessed.
QString dateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

DatePicker::DatePicker(Components components, const Calendar& calendar, QWidget* parent)
    : QDateTimeEdit(parent), m_components(components), m_calendar(calendar)
{
    // The edit holds wall-clock times; read as UTC they have no gaps or repeats of their own.
    setTimeSpec(Qt::UTC);
    // Shown and typed in the user's time format, whatever the interface language.
    setLocale(RegionSettings::current().time);
    QString format = dateFormat(locale());
    if (components == Components::dateAndTime)
        format += QLatin1Char(' ') + locale().timeFormat(QLocale::ShortFormat);
    setDisplayFormat(format);
    // Only days the library can hold and every export can write in any zone.
    setDateTimeRange(QDateTime(DateBounds::firstDay(), QTime(0, 0), Qt::UTC),
                     QDateTime(DateBounds::lastDay(), QTime(23, 59, 59), Qt::UTC));
    setCalendarPopup(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    display(m_value);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::takeEdit);
    lineEdit()->installEventFilter(this);
}

bool DatePicker::event(QEvent* event)
{
    // The pop-up's calendar is made when the user first reaches for it: making it costs more
    // than the rest of the field.
    if (!m_calendarReady && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        m_calendarReady = true;
        calendarWidget()->setFirstDayOfWeek(m_calendar.firstWeekday);
        calendarWidget()->setGridVisible(false);
    }
    return QDateTimeEdit::event(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // A click leaves the caret beside the section's digits, where a typed digit makes no time:
    // the section is selected instead, as a double click would, so the digits typed replace it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::setValue(Instant value)
{
    m_value = value;
    display(value);
}

void DatePicker::display(Instant value)
{
    const QDateTime wall = m_calendar.dateTime(value);
    if (!wall.isValid())
        return;
    m_showing = true;
    setDateTime(QDateTime(wall.date(), wall.time(), Qt::UTC));
    m_showing = false;
}

void DatePicker::takeEdit(const QDateTime& edited)
{
    if (m_showing || !edited.isValid())
        return;
    const QDateTime stored = m_calendar.dateTime(m_value);
    if (!stored.isValid())
        return;
    QTime time = stored.time();
    if (m_components == Components::dateAndTime)
        time = QTime(edited.time().hour(), edited.time().minute(), time.second(), time.msec());
    const Instant whole = m_calendar.instant(edited.date(), time);
    if (std::isnan(whole))
        return;
    // What lies below a millisecond stays as it was.
    const Instant value = whole + (m_value - std::floor(m_value * 1000.0) / 1000.0);
    if (value == m_value)
        return;
    m_value = value;
    // A skipped wall time shows as the time it became.
    display(value);
    Q_EMIT valueEdited(value);
}
