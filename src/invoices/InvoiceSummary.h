#pragma once

#include "model/Calendar.h"
#include "model/Invoice.h"

#include <QWidget>
#include <functional>
#include <vector>

class KitText;

// The two tiles over the invoice list: "Outstanding" (the sent invoices) and "Overdue", each the
// sum of the invoices' totals per currency.
class InvoiceSummary : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceSummary(QWidget* parent = nullptr);

    // `totalCents` gives each invoice's total.
    void setInvoices(const std::vector<InvoicePtr>& invoices, Instant now, const Calendar& calendar,
                     const std::function<qint64(const Invoice&)>& totalCents);

    QString outstandingText() const;
    QString overdueText() const;

private:
    KitText* m_outstanding;
    KitText* m_overdue;
};
