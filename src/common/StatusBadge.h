#pragma once

#include "model/Calendar.h"
#include "model/Invoice.h"
#include "ui/AppColor.h"
#include "ui/Chip.h"

#include <optional>

// The capsule that names an invoice's state: "Overdue", "Sent", "Paid" or "Draft". It is worked
// out from the invoice and the day each time its host shows it; nothing redraws it on a timer.
class StatusBadge : public Chip
{
    Q_OBJECT

public:
    struct Look
    {
        QString text;
        AppColor color;
        std::optional<QString> icon;
    };

    // The first that holds: overdue, status exactly "sent", exactly "paid", else a draft.
    static Look look(const Invoice& invoice, Instant now, const Calendar& calendar);

    StatusBadge(const Invoice& invoice, Instant now, const Calendar& calendar, QWidget* parent = nullptr);

    // Shows the state of `invoice` on the day of `now`.
    void setInvoice(const Invoice& invoice, Instant now, const Calendar& calendar);
};
