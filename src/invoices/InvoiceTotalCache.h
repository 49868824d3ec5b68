#pragma once

#include "model/ChangeCursor.h"
#include "model/Invoice.h"
#include "model/Project.h"

#include <QObject>
#include <unordered_map>

class ModelContext;

// The totals the invoice list shows, each invoice priced once and kept until a change touches
// what it is priced from: its rounding and tax rate, its entries (joining, leaving or edited), or
// the rate of a project that prices one of its entries without a billed rate. One per context,
// made on first use and kept as long as the context, so a list shown again prices nothing anew;
// a tray click, which touches no invoice, prices none.
class InvoiceTotalCache : public QObject
{
    Q_OBJECT

public:
    static InvoiceTotalCache& of(ModelContext& context);

    // InvoiceCalculator::invoiceTotals(invoice).totalCents, priced only when not kept.
    qint64 totalCents(const Invoice& invoice);
    // Goes up whenever a kept total is let go: a list that remembers it knows whether any of its
    // totals may have changed since.
    quint64 generation();
    // How many times an invoice was priced.
    qint64 pricings() const { return m_pricings; }

private:
    struct Kept
    {
        qint64 totalCents = 0;
        qint64 roundingMinutes = 0;
        qint64 taxRateBasisPoints = 0;
        size_t entries = 0;
        // The projects whose own rate priced an entry, and that rate.
        std::vector<std::pair<ProjectPtr, qint64>> projectRates;
    };

    explicit InvoiceTotalCache(ModelContext& context);
    void follow();
    void forget(const Invoice& invoice);
    void forgetChangedRates();

    ChangeCursor m_changes;
    std::unordered_map<PersistentIdentifier, Kept> m_kept;
    quint64 m_generation = 0;
    qint64 m_pricings = 0;
};
