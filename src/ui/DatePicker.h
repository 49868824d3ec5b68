#pragma once

#include "model/Calendar.h"

#include <QDateTimeEdit>

// A date field in the kit's form look, typed into section by section or picked from a calendar
// pop-up. It edits an instant in a calendar's zone: `date` shows and changes only the day and
// keeps the stored time of day; `dateAndTime` shows the hour and minute too and keeps the stored
// seconds. A wall time the clocks skip becomes the first valid time after it. Only the days
// inside DateBounds can be picked. A click selects the section under it, so that typing replaces it.
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    enum class Components { date, dateAndTime };

    DatePicker(Components components, const Calendar& calendar, QWidget* parent = nullptr);

    Components components() const { return m_components; }
    Instant value() const { return m_value; }
    // Shows `value` without announcing it.
    void setValue(Instant value);

Q_SIGNALS:
    // The user changed the value.
    void valueEdited(Instant value);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void display(Instant value);
    void takeEdit(const QDateTime& edited);

    Components m_components;
    Calendar m_calendar;
    Instant m_value = 0;
    bool m_showing = false;
    bool m_calendarReady = false;
};
