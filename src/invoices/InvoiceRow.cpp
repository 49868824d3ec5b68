/*
 * Builds one list row for an invoice from its client, number and issue day, the total the caller
 * passes, and a status badge. It turns keys into the row's click and step signals. The row's texts
 * are read once, at construction, into the list given to assistive technology, so the row must be
 * rebuilt to show a change.
 */
#include "invoices/InvoiceRow.h"

#include "common/StatusBadge.h"
#include "model/Client.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "ui/InitialTile.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

InvoiceRow::InvoiceRow(const InvoicePtr& invoice, bool selected, Instant now, const Calendar& calendar,
                       qint64 totalCents, QWidget* parent)
    : HoverCard(13, selected, parent), m_invoice(invoice), m_totalCents(totalCents)
{
    // Without a client the name is empty: the tile shows "?" and its colours come from the empty
    // name.
    const auto client = invoice->client();
    const QString clientName = client ? client->name() : QString();

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(new InitialTile(client ? clientName : QStringLiteral("?"), Palette::clientAvatarColors(clientName),
                                   34),
                   0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* number =
        new KitText(invoice->number(), Typography::font(13.5, Typography::Weight::semibold), Palette::primaryLabel());
    number->setObjectName(QStringLiteral("number"));
    names->addWidget(number);
    auto* caption = new KitText(InvoiceRow::caption(*invoice), Typography::caption(), Palette::secondaryLabel());
    caption->setObjectName(QStringLiteral("caption"));
    names->addWidget(caption);
    row->addLayout(names, 1);

    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(4);
    // The total is formatted from the cents passed in, not priced here, so the row shows the
    // amount the list holds.
    auto* total = new KitText(totalText(*invoice, totalCents), Typography::font(13.5, Typography::Weight::semibold),
                              Palette::primaryLabel());
    total->setObjectName(QStringLiteral("total"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(total, 0, Qt::AlignRight);
    auto* badge = new StatusBadge(*invoice, now, calendar);
    amounts->addWidget(badge, 0, Qt::AlignRight);
    row->addLayout(amounts);
    setContent(body);

    setSelectable(true);
    // Copied from the labels as built, so accessibleTexts matches what the row showed at
    // construction.
    m_texts = {number->text(), caption->text(), total->text(), badge->text()};
}

QString InvoiceRow::caption(const Invoice& invoice)
{
    const auto client = invoice.client();
    // The client part is an em dash when no client is set. The day comes from the shared month-day
    // formatter.
    return (client ? client->name() : QStringLiteral("\u2014")) + QStringLiteral(" \u00b7 ") +
           monthDayFormatter().string(invoice.issueDate());
}

QString InvoiceRow::totalText(const Invoice& invoice, qint64 totalCents)
{
    // Money is formatted for the user's current region, whatever the invoice's currency.
    return formatMoney(totalCents, invoice.invoiceCurrency(), RegionSettings::current().money);
}

QStringList InvoiceRow::accessibleTexts() const
{
    return m_texts;
}

void InvoiceRow::keyPressEvent(QKeyEvent* event)
{
    // Space, Return and the keypad's Enter act as a click and pass on the modifiers held.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked(event->modifiers());
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Up asks for −1 and Down for +1. The row does not move the selection itself.
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    // Other keys go to HoverCard unchanged.
    HoverCard::keyPressEvent(event);
}
