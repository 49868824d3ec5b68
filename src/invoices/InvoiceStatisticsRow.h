#pragma once

#include "model/Calendar.h"
#include "model/Invoice.h"

#include <QWidget>

class StatCard;

// The detail's three statistic cards: "Total" with its tax, "Hours" of the rounded lines with the
// entries and the rounding, and "Due" with its caption.
class InvoiceStatisticsRow : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceStatisticsRow(QWidget* parent = nullptr);

    // Shows `invoice` as of `now`, but its sums.
    void showInvoice(const Invoice& invoice, Instant now, const Calendar& calendar);
    // The Total and Hours cards' values, from the invoice's document.
    void showSums(const QString& total, const QString& hours);

    StatCard* totalCard() const { return m_total; }
    StatCard* hoursCard() const { return m_hours; }
    StatCard* dueCard() const { return m_due; }

private:
    StatCard* m_total;
    StatCard* m_hours;
    StatCard* m_due;
};
