/*
 * Picks the text, colour and optional icon for an invoice's state and puts them on the chip. The
 * constructor starts from an empty grey chip and sets the look at once.
 */
#include "common/StatusBadge.h"

#include "ui/Palette.h"

StatusBadge::Look StatusBadge::look(const Invoice& invoice, Instant now, const Calendar& calendar)
{
    // Checked first, so an overdue invoice reads "Overdue" whatever its status text.
    if (invoice.isOverdue(now, calendar))
        return {QStringLiteral("Overdue"), AppColor(Palette::orangePink().at(1)),
                QStringLiteral("exclamationmark.circle")};
    if (invoice.statusRaw() == QLatin1String("sent"))
        return {QStringLiteral("Sent"), AppColor(Palette::blue()), QStringLiteral("paperplane.fill")};
    if (invoice.statusRaw() == QLatin1String("paid"))
        return {QStringLiteral("Paid"), AppColor(Palette::mintTeal().at(0)), QStringLiteral("checkmark")};
    // Any other status, unknown text included, falls to "Draft" with no icon.
    return {QStringLiteral("Draft"), Palette::systemGray(), std::nullopt};
}

StatusBadge::StatusBadge(const Invoice& invoice, Instant now, const Calendar& calendar, QWidget* parent)
    : Chip(QString(), Palette::systemGray(), std::nullopt, parent)
{
    setInvoice(invoice, now, calendar);
}

void StatusBadge::setInvoice(const Invoice& invoice, Instant now, const Calendar& calendar)
{
    const Look badge = look(invoice, now, calendar);
    setText(badge.text);
    setColor(badge.color);
    setIcon(badge.icon);
}
