#pragma once

#include "model/Calendar.h"
#include "model/Invoice.h"
#include "ui/HoverCard.h"

class InitialTile;
class KitText;
class StatusBadge;

// One invoice in the list: the client's initial tile, the number over the client's name and the
// issue day, and on the right the total over the status badge. Clicking it selects the invoice.
// To assistive technology it is a button named by its texts that can be selected.
class InvoiceRow : public HoverCard
{
    Q_OBJECT

public:
    // `totalCents`: the invoice's total, which the list keeps.
    InvoiceRow(const InvoicePtr& invoice, bool selected, Instant now, const Calendar& calendar, qint64 totalCents,
               QWidget* parent = nullptr);

    const InvoicePtr& invoice() const { return m_invoice; }
    // The total it shows.
    qint64 totalCents() const { return m_totalCents; }

    // "Harbor · Mar 5" ("—" without a client).
    static QString caption(const Invoice& invoice);
    // The total in the invoice's currency and the user's locale.
    static QString totalText(const Invoice& invoice, qint64 totalCents);

    // The number, the caption, the total and the status.
    QStringList accessibleTexts() const override;

Q_SIGNALS:
    // The Up (-1) or Down (+1) key: the list selects the row before or after.
    void stepRequested(int step);

protected:
    // Space and Return select the row, as a click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    InvoicePtr m_invoice;
    qint64 m_totalCents;
    QStringList m_texts;
};
