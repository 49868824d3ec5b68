#pragma once

#include "model/DateInterval.h"
#include "model/TimeEntry.h"

#include <QWidget>
#include <vector>

// The capsule in a day card's header: the time tracked inside the day by the day's entries, a
// running one counted up to now, as hours:minutes.
class DayTotal : public QWidget
{
    Q_OBJECT

public:
    explicit DayTotal(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The day's total at `now`.
    void setEntries(const DateInterval& day, const std::vector<TimeEntryPtr>& entries, Instant now);

    static double totalSeconds(const DateInterval& day, const std::vector<TimeEntryPtr>& entries, Instant now);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
