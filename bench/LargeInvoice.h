#pragma once

#include "model/BusinessProfile.h"
#include "model/Invoice.h"
#include "model/ModelContainer.h"

#include <QImage>

// An invoice in a library of its own: one client, 50 projects, `entries` finished entries of 30
// to 90 minutes with notes, all billed with entry details, and a logo. 1,000 entries make 1,050
// table rows, about 30 pages.
struct LargeInvoice
{
    explicit LargeInvoice(int entries);

    int entries;

    std::unique_ptr<ModelContainer> container = ModelContainer::inMemory();
    InvoicePtr invoice;
    BusinessProfile profile;
    QImage logo{400, 100, QImage::Format_ARGB32};
};
