/*
 * Turns an invoice's copied values into the finished texts of its pages. Dates, period, parties,
 * totals and the tax label are formatted once in makeRenderModel, while the table rows stay as
 * priced lines inside Rows and get their texts only when mid is asked for a range. The three
 * makeRenderModel overloads feed one another: the invoice becomes a source, the source's items are
 * priced, and the priced totals become the model. Rows holds either priced lines, shared between
 * its copies, or a plain list of texts, and any change through texts() turns the priced form into
 * texts for good.
 */
#include "invoicing/InvoiceRenderModel.h"

#include "invoicing/InvoiceCalculator.h"
#include "invoicing/InvoiceRenderSource.h"
#include "model/DateFormatter.h"
#include "model/Formatting.h"

#include <algorithm>
#include <mutex>

// Shared, read-only state behind priced rows. Copies of Rows share one instance, so the date
// formatter inside it is made lazily, and only under the mutex, even though the object is const.
struct InvoiceRenderModel::Rows::Priced
{
    std::vector<InvoiceCalculator::Line> lines;
    // The row of each line's project row.
    std::vector<qsizetype> firstRows;
    // The total row count: each line gives its project row plus one row per kept entry.
    qsizetype count = 0;
    QString currency;
    RegionSettings formats;
    QTimeZone zone;
    // Made once for every page: making one loads locale data. ICU's formatters are for one
    // thread at a time.
    mutable std::mutex formatting;
    mutable std::unique_ptr<DateFormatter> dates;
};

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

InvoiceRenderModel::Rows::Rows(std::vector<InvoiceCalculator::Line> lines, bool withEntries, const QString& currency,
                               const RegionSettings& formats, const QTimeZone& zone)
{
    auto priced = std::make_shared<Priced>();
    priced->firstRows.reserve(lines.size());
    // Worked example: lines with 2, 0 and 3 entries give firstRows 0, 3, 4 and count 8. Without
    // entries the same lines give firstRows 0, 1, 2 and count 3.
    for (InvoiceCalculator::Line& line : lines) {
        priced->firstRows.push_back(priced->count);
        // Entries are dropped here rather than in mid, so count and firstRows always match what
        // mid can index.
        if (!withEntries)
            line.entries = {};
        priced->count += 1 + qsizetype(line.entries.size());
    }
    priced->lines = std::move(lines);
    priced->currency = currency;
    priced->formats = formats;
    priced->zone = zone;
    m_priced = std::move(priced);
}

qsizetype InvoiceRenderModel::Rows::size() const
{
    return m_priced ? m_priced->count : m_texts.size();
}

QList<InvoiceRenderModel::Row> InvoiceRenderModel::Rows::mid(qsizetype first, qsizetype count) const
{
    // Rows held as texts are returned as a slice of their list.
    if (!m_priced)
        return m_texts.mid(first, count);
    const Priced& p = *m_priced;
    // Clamping keeps the range inside the rows: first 10 and count 5 on 12 rows gives end 12, so
    // rows 10 and 11 only; a negative count gives no rows.
    first = std::clamp<qsizetype>(first, 0, p.count);
    const qsizetype end = first + std::clamp<qsizetype>(count, 0, p.count - first);
    QList<Row> rows;
    rows.reserve(end - first);
    // The lock covers both making the formatter and every use of it, because copies of Rows on
    // other threads share the same formatter.
    const std::lock_guard lock(p.formatting);
    if (!p.dates)
        p.dates = std::make_unique<DateFormatter>(DateFormatter::Style::mediumDate, p.formats.time, p.zone);
    size_t line = size_t(std::upper_bound(p.firstRows.begin(), p.firstRows.end(), first) - p.firstRows.begin());
    for (qsizetype row = first; row < end; ++row) {
        // Advancing line as row grows keeps it one past the owning line without a new search for
        // each row.
        while (line < p.firstRows.size() && p.firstRows[line] <= row)
            ++line;
        const InvoiceCalculator::Line& priced = p.lines[line - 1];
        const qsizetype entry = row - p.firstRows[line - 1] - 1;
        if (entry < 0) {
            rows.append(Row::project(priced.projectName, formatDecimalHours(priced.seconds),
                                     formatMoney(priced.rateCents, p.currency, p.formats.money),
                                     formatMoney(priced.amountCents, p.currency, p.formats.money)));
        } else {
            const InvoiceCalculator::EntryLine& e = priced.entries[size_t(entry)];
            rows.append(Row::entry(p.dates->string(e.date), e.notes, formatDecimalHours(e.seconds)));
        }
    }
    return rows;
}

QList<InvoiceRenderModel::Row>& InvoiceRenderModel::Rows::texts()
{
    // The first change writes every priced row into m_texts and drops this copy's reference to the
    // priced lines, so later reads and changes use the plain list while other copies keep theirs.
    if (m_priced) {
        m_texts = toList();
        m_priced.reset();
    }
    return m_texts;
}

InvoiceRenderModel makeRenderModel(const Invoice& invoice, const BusinessProfile& profile,
                                   const RegionSettings& formats, const Calendar& calendar, std::optional<QImage> logo)
{
    // Copies the invoice's values into a source, then formats them through the source overload.
    return makeRenderModel(makeRenderSource(invoice, profile, std::move(logo)), formats, calendar);
}

InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const RegionSettings& formats,
                                   const Calendar& calendar)
{
    // Prices the source's items with its rounding and tax rate, then builds the texts from those
    // totals.
    return makeRenderModel(source,
                           InvoiceCalculator::calculateLines(source.items, source.roundingMinutes,
                                                             source.taxRateBasisPoints),
                           formats, calendar);
}

InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, InvoiceCalculator::Totals totals,
                                   const RegionSettings& formats, const Calendar& calendar)
{
    auto money = [&](qint64 cents) { return formatMoney(cents, source.currency, formats.money); };
    const BusinessProfile& sender = source.sender;
    // This formatter serves only the header dates; the rows make their own inside Priced.
    const DateFormatter dates(DateFormatter::Style::mediumDate, formats.time, calendar.timeZone);

    InvoiceRenderModel model;
    model.number = source.number;
    model.issueDate = dates.string(source.issueDate);
    model.dueDate = dates.string(source.dueDate);
    // The end is shown as periodEnd - 1, treating it as exclusive; taking the max first keeps an
    // end before the start from being used.
    const Instant periodEnd = std::max(source.periodStart, source.periodEnd);
    model.period = dates.string(source.periodStart) + QStringLiteral(" \u2013 ") + dates.string(periodEnd - 1);
    model.business = {sender.name, sender.address, sender.email, sender.taxID};
    model.billTo = source.billTo;

    // The priced lines move into the rows, which keep them unformatted until a page asks for its
    // slice.
    model.rows = InvoiceRenderModel::Rows(std::move(totals.lines), source.showsEntryDetails, source.currency, formats,
                                          calendar.timeZone);
    model.subtotal = money(totals.subtotalCents);
    // At a rate of 0 or below taxLabel stays empty, while tax is still formatted; an empty profile
    // label falls back to "Tax".
    if (source.taxRateBasisPoints >= 1) {
        const QString label = sender.taxLabel.isEmpty() ? QStringLiteral("Tax") : sender.taxLabel;
        model.taxLabel =
            label + QStringLiteral(" (") + formatHundredths(source.taxRateBasisPoints) + QStringLiteral("%)");
    }
    model.tax = money(totals.taxCents);
    model.total = money(totals.totalCents);
    model.paymentInstructions = sender.paymentInstructions;
    // Trimming turns notes of only blanks into empty notes.
    model.notes = source.notes.trimmed();
    model.logo = source.logo;
    return model;
}
