#include "invoicing/InvoiceRenderModel.h"

#include "invoicing/InvoiceCalculator.h"
#include "invoicing/LogoStore.h"
#include "model/Client.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"
#include "model/Invoice.h"

#include <algorithm>

InvoiceRenderModel::Row InvoiceRenderModel::Row::project(const QString& name, const QString& hours, const QString& rate,
                                                         const QString& amount)
{
    Row row;
    row.kind = Kind::project;
    row.name = name;
    row.hours = hours;
    row.rate = rate;
    row.amount = amount;
    return row;
}

InvoiceRenderModel::Row InvoiceRenderModel::Row::entry(const QString& date, const QString& notes, const QString& hours)
{
    Row row;
    row.kind = Kind::entry;
    row.date = date;
    row.notes = notes;
    row.hours = hours;
    return row;
}

InvoiceRenderModel makeRenderModel(const Invoice& invoice, const BusinessProfile& profile, const QLocale& locale,
                                   const Calendar& calendar, std::optional<QImage> logo)
{
    const InvoiceCalculator::Totals totals = InvoiceCalculator::invoiceTotals(invoice);
    const QString currency = invoice.invoiceCurrency();
    auto money = [&](qint64 cents) { return formatMoney(cents, currency, locale); };
    const BusinessProfile sender = invoice.snapshotProfile(profile);
    const DateFormatter dates(DateFormatter::Style::mediumDate, locale, calendar.timeZone);

    InvoiceRenderModel model;
    model.number = invoice.number();
    model.issueDate = dates.string(invoice.issueDate());
    model.dueDate = dates.string(invoice.dueDate());
    const Instant periodEnd = std::max(invoice.periodStart(), invoice.periodEnd());
    model.period = dates.string(invoice.periodStart()) + QStringLiteral(" \u2013 ") + dates.string(periodEnd - 1);
    model.business = {sender.name, sender.address, sender.email, sender.taxID};
    if (const auto client = invoice.client())
        model.billTo = {client->name(), client->address(), client->email(), QString()};

    for (const InvoiceCalculator::Line& line : totals.lines) {
        model.rows.append(InvoiceRenderModel::Row::project(line.projectName, formatDecimalHours(line.seconds),
                                                           money(line.rateCents), money(line.amountCents)));
        if (!invoice.showsEntryDetails())
            continue;
        for (const InvoiceCalculator::EntryLine& entry : line.entries)
            model.rows.append(InvoiceRenderModel::Row::entry(dates.string(entry.date), entry.notes,
                                                             formatDecimalHours(entry.seconds)));
    }

    model.subtotal = money(totals.subtotalCents);
    if (invoice.taxRateBasisPoints() >= 1) {
        const QString label = sender.taxLabel.isEmpty() ? QStringLiteral("Tax") : sender.taxLabel;
        model.taxLabel = label + QStringLiteral(" (") + formatHundredths(invoice.taxRateBasisPoints()) + QStringLiteral("%)");
    }
    model.tax = money(totals.taxCents);
    model.total = money(totals.totalCents);
    model.paymentInstructions = sender.paymentInstructions;
    model.notes = invoice.notes().trimmed();
    model.logo = logo ? std::move(logo) : LogoStore::loadLogo();
    return model;
}
