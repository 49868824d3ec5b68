#pragma once

#include "invoicing/InvoiceCalculator.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/BusinessProfile.h"
#include "model/Instant.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

class Invoice;

// What an invoice's document is made from, copied out of the records into plain values on the
// thread that owns them, so the texts and pages can be made on any thread.
struct InvoiceRenderSource
{
    QString number;
    Instant issueDate = 0;
    Instant dueDate = 0;
    Instant periodStart = 0;
    Instant periodEnd = 0;
    // The invoice's profile copy, else the profile given.
    BusinessProfile sender;
    InvoiceRenderModel::Party billTo;
    QString currency;
    qint64 roundingMinutes = 0;
    qint64 taxRateBasisPoints = 0;
    bool showsEntryDetails = true;
    QString notes;
    std::vector<InvoiceCalculator::Item> items;
    std::optional<QImage> logo;
};

// Whether a source copies the invoice's entries or leaves its items for the caller to add.
enum class RenderItems { copied, leftOut };

// The invoice's values with `profile` as the sender unless it keeps its own; without `logo` the
// stored logo is loaded.
InvoiceRenderSource makeRenderSource(const Invoice& invoice, const BusinessProfile& profile,
                                     std::optional<QImage> logo = std::nullopt,
                                     RenderItems items = RenderItems::copied);
