/*
 * Holds the new-invoice form's state and works out its preview without widgets. Changing the
 * client or the period, and refresh(), go through fetchEntries, which asks InvoiceBuilder for the
 * client's eligible entries in the selected range, turns them into calculator items and prices
 * them. A tax edit only calls price(), reusing those items. createInvoice builds from the same
 * client, range and tax, passing a copy of the profile that is written back to the store
 * afterwards.
 */
#include "invoices/NewInvoiceForm.h"

#include "invoicing/InvoiceBuilder.h"
#include "model/Formatting.h"
#include "model/ProfileStore.h"
#include "model/StoreError.h"

#include <cmath>
#include <limits>

NewInvoiceForm::NewInvoiceForm(ModelContext& context, ProfileStore& profiles, Clock now, Calendar calendar,
                               ClientPtr initialClient)
    : m_context(context),
      m_profiles(profiles),
      m_now(std::move(now)),
      m_calendar(std::move(calendar)),
      m_initialClient(std::move(initialClient))
{
    // The custom period starts as the last 30 days; when the calendar cannot step back, From
    // equals To, which still forms one whole day.
    m_customTo = m_now();
    m_customFrom = m_calendar.addingDays(m_customTo, -30).value_or(m_customTo);
    // Priced with no items, so pricing() holds valid zero totals before any entries are fetched.
    price();
}

void NewInvoiceForm::setClient(const ClientPtr& client)
{
    // Skipping an unchanged client keeps the tax text the user typed; another client replaces it.
    if (client == m_client)
        return;
    m_client = client;
    applyClientTax();
    fetchEntries();
}

void NewInvoiceForm::setPreset(DateRangePreset preset)
{
    m_preset = preset;
    fetchEntries();
}

void NewInvoiceForm::setCustomFrom(Instant from)
{
    m_customFrom = from;
    fetchEntries();
}

void NewInvoiceForm::setCustomTo(Instant to)
{
    m_customTo = to;
    fetchEntries();
}

void NewInvoiceForm::setTaxText(const QString& text)
{
    m_taxText = text;
    price();
}

void NewInvoiceForm::applyClientTax()
{
    // The client's own rate when it has one, otherwise the profile's default.
    const auto own = m_client ? m_client->taxBasisPoints() : std::nullopt;
    m_taxText = formatHundredths(own.value_or(m_profiles.profile().defaultTaxBasisPoints));
}

void NewInvoiceForm::prepareInvoiceDefaults(const std::vector<ClientPtr>& clients)
{
    ClientPtr chosen = m_client ? m_client : m_initialClient;
    if (!chosen && !clients.empty())
        chosen = clients.front();
    m_client = chosen;
    applyClientTax();

    if (m_initialClient) {
        // From minus infinity up to now takes all of the client's unbilled time, and the custom
        // period then starts at the first entry returned.
        const auto entries = eligibleEntries(-std::numeric_limits<double>::infinity(), m_now());
        if (!entries.empty()) {
            m_preset = DateRangePreset::custom;
            m_customFrom = entries.front()->start();
            m_customTo = m_now();
        }
    } else if (m_client) {
        // Tried in this order, and the first period with something to bill wins; when none has
        // any, the preset stays as it was.
        for (const DateRangePreset preset : {DateRangePreset::lastWeek, DateRangePreset::thisWeek,
                                             DateRangePreset::lastMonth, DateRangePreset::thisMonth}) {
            const auto interval = presetInterval(preset, m_now(), m_calendar);
            if (interval && !eligibleEntries(interval->start, interval->end).empty()) {
                m_preset = preset;
                break;
            }
        }
    }
    fetchEntries();
}

void NewInvoiceForm::refresh()
{
    fetchEntries();
}

QString NewInvoiceForm::nextNumberText() const
{
    BusinessProfile copy = m_profiles.profile();
    const qint64 year = m_calendar.date(m_now()).year();
    // A numberingYear of 0 means no year is recorded yet; with yearly reset, a profile last
    // numbered in an earlier year previews number 1 without changing the stored profile.
    if (copy.resetNumberingYearly && copy.numberingYear != 0 && year != copy.numberingYear)
        copy.nextInvoiceNumber = 1;
    return formattedInvoiceNumber(copy, year);
}

std::optional<DateInterval> NewInvoiceForm::selectedInvoiceRange() const
{
    if (m_preset != DateRangePreset::custom)
        return presetInterval(m_preset, m_now(), m_calendar);
    const QDate from = m_calendar.date(m_customFrom);
    const QDate to = m_calendar.date(m_customTo);
    // The custom days may be picked in either order; the earlier one always becomes the start.
    const QDate lower = to < from ? to : from;
    const QDate upper = to < from ? from : to;
    // The end is midnight after the later day, so that day counts whole; From and To on the same
    // day give a one-day interval.
    const DateInterval range{m_calendar.startOfDay(lower), m_calendar.startOfDay(upper.addDays(1))};
    // A NaN bound means the calendar could not form the start of one of the days.
    if (std::isnan(range.start) || std::isnan(range.end))
        return std::nullopt;
    return range;
}

QString NewInvoiceForm::datesText() const
{
    const auto range = selectedInvoiceRange();
    if (!range)
        return QString();
    const DateFormatter& dates = mediumDateFormatter();
    // One unit before the end, so the shown last day is the last included one rather than the
    // following midnight.
    return dates.string(range->start) + QStringLiteral(" \u2013 ") + dates.string(range->end - 1);
}

QString NewInvoiceForm::roundingText() const
{
    return QStringLiteral("Each entry up to ") + QString::number(m_profiles.profile().roundingMinutes) +
           QStringLiteral(" min");
}

bool NewInvoiceForm::businessNameIsEmpty() const
{
    const QString name = m_profiles.profile().name;
    // Only spaces and tabs count as blank, so an empty name is blank too.
    for (const QChar c : name) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

std::optional<qint64> NewInvoiceForm::parsedTaxBasisPoints() const
{
    // An empty field reads as 0 rather than as invalid.
    return parsePercent(m_taxText.isEmpty() ? QStringLiteral("0") : m_taxText);
}

QString NewInvoiceForm::currencyCode() const
{
    return m_client ? m_client->currencyCode() : Client::defaultCurrencyCode();
}

bool NewInvoiceForm::canCreate() const
{
    // A client is not checked here: without one there are no entries, and createInvoice checks it
    // again.
    return !m_entries.empty() && parsedTaxBasisPoints().has_value();
}

std::vector<TimeEntryPtr> NewInvoiceForm::eligibleEntries(Instant from, Instant to) const
{
    if (!m_client)
        return {};
    return InvoiceBuilder(m_context, m_now, m_calendar).eligibleEntries(m_client, from, to);
}

void NewInvoiceForm::fetchEntries()
{
    const auto range = selectedInvoiceRange();
    // Without a range, no entries are fetched, and the preview prices to zero.
    m_entries = range ? eligibleEntries(range->start, range->end) : std::vector<TimeEntryPtr>();
    m_items = InvoiceCalculator::makeCalculatorItems(m_entries);
    price();
}

void NewInvoiceForm::price()
{
    // An unreadable tax text prices at 0, so the preview still shows the subtotal.
    m_totals = InvoiceCalculator::calculateLines(m_items, m_profiles.profile().roundingMinutes,
                                                 parsedTaxBasisPoints().value_or(0));
}

InvoicePtr NewInvoiceForm::createInvoice()
{
    const auto tax = parsedTaxBasisPoints();
    const auto range = selectedInvoiceRange();
    // These early returns leave error() as it was.
    if (!m_client || !tax || !range)
        return nullptr;
    // A copy: the builder may change it, and whatever it left is written back below even when the
    // build threw.
    BusinessProfile profile = m_profiles.profile();
    InvoicePtr invoice;
    try {
        invoice = InvoiceBuilder(m_context, m_now, m_calendar)
                      .buildInvoice(m_client, range->start, range->end, *tax, profile);
    } catch (const BuildError& error) {
        m_error = error.message();
    } catch (const StoreError& error) {
        m_error = error.message();
    }
    m_profiles.setProfile(profile);
    return invoice;
}
