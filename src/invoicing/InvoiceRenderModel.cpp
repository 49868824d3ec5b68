#include "invoicing/InvoiceRenderModel.h"

#include "invoicing/InvoiceCalculator.h"
#include "invoicing/InvoiceRenderSource.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"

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

InvoiceRenderModel makeRenderModel(const Invoice& invoice, const BusinessProfile& profile,
                                   const RegionSettings& formats, const Calendar& calendar, std::optional<QImage> logo)
{
    return makeRenderModel(makeRenderSource(invoice, profile, std::move(logo)), formats, calendar);
}

InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const RegionSettings& formats,
                                   const Calendar& calendar)
{
    return makeRenderModel(source,
                           InvoiceCalculator::calculateLines(source.items, source.roundingMinutes,
                                                             source.taxRateBasisPoints),
                           formats, calendar);
}

InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const InvoiceCalculator::Totals& totals,
                                   const RegionSettings& formats, const Calendar& calendar)
{
    auto money = [&](qint64 cents) { return formatMoney(cents, source.currency, formats.money); };
    const BusinessProfile& sender = source.sender;
    const DateFormatter dates(DateFormatter::Style::mediumDate, formats.time, calendar.timeZone);

    InvoiceRenderModel model;
    model.number = source.number;
    model.issueDate = dates.string(source.issueDate);
    model.dueDate = dates.string(source.dueDate);
    const Instant periodEnd = std::max(source.periodStart, source.periodEnd);
    model.period = dates.string(source.periodStart) + QStringLiteral(" \u2013 ") + dates.string(periodEnd - 1);
    model.business = {sender.name, sender.address, sender.email, sender.taxID};
    model.billTo = source.billTo;

    for (const InvoiceCalculator::Line& line : totals.lines) {
        model.rows.append(InvoiceRenderModel::Row::project(line.projectName, formatDecimalHours(line.seconds),
                                                           money(line.rateCents), money(line.amountCents)));
        if (!source.showsEntryDetails)
            continue;
        for (const InvoiceCalculator::EntryLine& entry : line.entries)
            model.rows.append(InvoiceRenderModel::Row::entry(dates.string(entry.date), entry.notes,
                                                             formatDecimalHours(entry.seconds)));
    }

    model.subtotal = money(totals.subtotalCents);
    if (source.taxRateBasisPoints >= 1) {
        const QString label = sender.taxLabel.isEmpty() ? QStringLiteral("Tax") : sender.taxLabel;
        model.taxLabel =
            label + QStringLiteral(" (") + formatHundredths(source.taxRateBasisPoints) + QStringLiteral("%)");
    }
    model.tax = money(totals.taxCents);
    model.total = money(totals.totalCents);
    model.paymentInstructions = sender.paymentInstructions;
    model.notes = source.notes.trimmed();
    model.logo = source.logo;
    return model;
}
