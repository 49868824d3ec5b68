/*
 * Lays out the three cards in equal shares and fills them in two passes. showInvoice sets what
 * comes from the invoice and the current day. showSums sets the Total and Hours values once the
 * document's sums are known.
 */
#include "invoices/InvoiceStatisticsRow.h"

#include "invoices/InvoiceDetail.h"
#include "invoicing/InvoiceCalculator.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "ui/Palette.h"
#include "ui/StatCard.h"

#include <QHBoxLayout>

InvoiceStatisticsRow::InvoiceStatisticsRow(QWidget* parent)
    : QWidget(parent),
      m_total(new StatCard(QStringLiteral("sum"), Palette::mintTeal(), QStringLiteral("Total"), QString())),
      m_hours(new StatCard(QStringLiteral("clock.fill"), Palette::violetBlue(), QStringLiteral("Hours"), QString())),
      m_due(new StatCard(QStringLiteral("calendar"), Palette::violetPurple(), QStringLiteral("Due"), QString()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A stretch of 1 for each card gives the three cards equal widths.
    for (StatCard* card : {m_total, m_hours, m_due})
        row->addWidget(card, 1, Qt::AlignVCenter);
}

void InvoiceStatisticsRow::showInvoice(const Invoice& invoice, Instant now, const Calendar& calendar)
{
    m_total->setDetail(InvoiceDetail::totalDetail(invoice));
    m_hours->setDetail(InvoiceDetail::hoursDetail(invoice));
    const DateFormatter& monthDay = monthDayFormatter();
    // The Due card's value is the due date as month and day, from the same formatter its caption
    // uses.
    m_due->setValue(monthDay.string(invoice.dueDate()));
    m_due->setDetail(InvoiceDetail::dueCaption(invoice, now, calendar, monthDay));
    // Overdue turns the card from violet-purple to orange-pink. Each call sets the colour again,
    // so the card turns back once the invoice is no longer overdue.
    m_due->setColors(invoice.isOverdue(now, calendar) ? Palette::orangePink() : Palette::violetPurple());
}

void InvoiceStatisticsRow::showSums(const QString& total, const QString& hours)
{
    m_total->setValue(total);
    m_hours->setValue(hours);
}
