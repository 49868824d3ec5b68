#pragma once

#include "invoicing/BuildError.h"
#include "model/BusinessProfile.h"
#include "model/Calendar.h"
#include "model/Instant.h"

#include <QString>
#include <memory>
#include <vector>

class Client;
class Invoice;
class ModelContext;
class TimeEntry;

// Makes numbered invoices from a client's unbilled time, renumbers drafts and deletes invoices.
// Made per use; every operation saves, and a failed one undoes only its own changes.
class InvoiceBuilder
{
public:
    using BuildError = ::BuildError;

    InvoiceBuilder(ModelContext& context, Clock now, Calendar calendar);

    // The client's finished, unbilled entries starting in [from, to), oldest first; empty when
    // the fetch fails.
    std::vector<std::shared_ptr<TimeEntry>> eligibleEntries(const std::shared_ptr<Client>& client, Instant from,
                                                            Instant to) const;
    // A saved draft for those entries, numbered from `profile`, which it advances. Throws
    // BuildError (noEntries) or the store's error; the profile keeps what was changed before
    // a failed save.
    std::shared_ptr<Invoice> buildInvoice(const std::shared_ptr<Client>& client, Instant from, Instant to,
                                          qint64 taxBasisPoints, BusinessProfile& profile);
    // Gives a draft the trimmed `number`; does nothing when it is the current one.
    void renumberInvoice(const std::shared_ptr<Invoice>& invoice, const QString& number);
    // Deletes the invoice in any status; its entries become unbilled at their project's rate.
    void deleteInvoice(const std::shared_ptr<Invoice>& invoice);

private:
    // False when the count fails, so a broken count never blocks a number.
    bool isNumberInUse(const QString& number) const;
    // Applies `change` and saves; on any failure undoes only what `change` did and rethrows.
    template <class Change>
    void saveOrUndo(Change change);

    ModelContext& m_context;
    Clock m_now;
    Calendar m_calendar;
};
