#pragma once

#include "invoicing/InvoiceCalculator.h"
#include "model/Calendar.h"
#include "model/Client.h"
#include "model/DateInterval.h"
#include "model/DateRangePreset.h"
#include "model/Invoice.h"
#include "model/TimeEntry.h"

#include <QString>
#include <optional>
#include <vector>

class ModelContext;
class ProfileStore;

// What the new-invoice sheet holds and works out, without widgets: the chosen client, period and
// tax text, the entries the invoice would bill with their live price, and creating the invoice.
// The entries are fetched when the client or the period changes, or on refresh(); a tax change
// only prices them again.
class NewInvoiceForm
{
public:
    NewInvoiceForm(ModelContext& context, ProfileStore& profiles, Clock now, Calendar calendar,
                   ClientPtr initialClient = nullptr);

    ClientPtr client() const { return m_client; }
    // Another client takes over its own tax rate (or the profile's default) over the typed text.
    void setClient(const ClientPtr& client);
    DateRangePreset preset() const { return m_preset; }
    void setPreset(DateRangePreset preset);
    Instant customFrom() const { return m_customFrom; }
    void setCustomFrom(Instant from);
    Instant customTo() const { return m_customTo; }
    void setCustomTo(Instant to);
    QString taxText() const { return m_taxText; }
    void setTaxText(const QString& text);
    // The message of the last failed creation; never cleared while the form lives.
    std::optional<QString> error() const { return m_error; }

    // Chooses the client (the one set, else the initial one, else the first of `clients`), its tax
    // rate, and the period: for an initial client all of its unbilled time, else the first of
    // last week, this week, last month and this month that has something to bill.
    void prepareInvoiceDefaults(const std::vector<ClientPtr>& clients);
    // Fetches the entries again, after the store changed.
    void refresh();

    // "INV-2025-007": the number the next invoice is expected to take.
    QString nextNumberText() const;
    // The period: a preset's interval, or whole days from the earlier custom day through the
    // later one. None when the calendar cannot form it.
    std::optional<DateInterval> selectedInvoiceRange() const;
    // "Mar 3, 2025 – Mar 9, 2025".
    QString datesText() const;
    // "Each entry up to 6 min".
    QString roundingText() const;
    // Whether the sender's name is blank, so the invoice header would be.
    bool businessNameIsEmpty() const;

    // The client's finished, unbilled entries in the period, oldest first.
    const std::vector<TimeEntryPtr>& previewEntries() const { return m_entries; }
    // The tax text as basis points: empty means 0; none when it does not read as a rate.
    std::optional<qint64> parsedTaxBasisPoints() const;
    // The preview entries priced with the profile's rounding and the tax (0 while it is invalid).
    const InvoiceCalculator::Totals& pricing() const { return m_totals; }
    // The chosen client's currency, the default without one.
    QString currencyCode() const;
    bool canCreate() const;

    // Builds the invoice and writes the profile as the builder left it back to the store, also
    // after a failure. Returns the saved invoice, or none with error() set.
    InvoicePtr createInvoice();

private:
    void applyClientTax();
    void fetchEntries();
    void price();
    std::vector<TimeEntryPtr> eligibleEntries(Instant from, Instant to) const;

    ModelContext& m_context;
    ProfileStore& m_profiles;
    Clock m_now;
    Calendar m_calendar;
    ClientPtr m_initialClient;
    ClientPtr m_client;
    DateRangePreset m_preset = DateRangePreset::lastWeek;
    Instant m_customFrom;
    Instant m_customTo;
    QString m_taxText = QStringLiteral("0");
    std::optional<QString> m_error;
    std::vector<TimeEntryPtr> m_entries;
    std::vector<InvoiceCalculator::Item> m_items;
    InvoiceCalculator::Totals m_totals;
};
