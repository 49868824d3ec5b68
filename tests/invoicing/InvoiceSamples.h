#pragma once

#include "invoicing/InvoiceRenderModel.h"

#include <QImage>
#include <QPainter>

// Render models made by hand, so document tests need no store.
namespace InvoiceSamples {

// A sender, a client, `projects` lines each followed by `entriesPerLine` entry rows, tax,
// payment instructions and notes.
inline InvoiceRenderModel model(int projects, int entriesPerLine)
{
    InvoiceRenderModel m;
    m.number = QStringLiteral("INV-2026-014");
    m.issueDate = QStringLiteral("Mar 31, 2026");
    m.dueDate = QStringLiteral("Apr 14, 2026");
    m.period = QStringLiteral("Mar 1, 2026 \u2013 Mar 31, 2026");
    m.business = {QStringLiteral("Harbor Lane Studio"), QStringLiteral("12 Harbor Lane\nPortland, ME 04101"),
                  QStringLiteral("billing@harborlane.example"), QStringLiteral("US-94-1234567")};
    m.billTo = {QStringLiteral("Northwind Traders"),
                QStringLiteral("400 Market Street, Suite 9\nSan Francisco, CA 94105"),
                QStringLiteral("accounts@northwind.example"), QString()};
    for (int p = 0; p < projects; ++p) {
        m.rows.append(InvoiceRenderModel::Row::project(QStringLiteral("Project %1").arg(p + 1), QStringLiteral("12.50"),
                                                       QStringLiteral("$120.00"), QStringLiteral("$1,500.00")));
        for (int e = 0; e < entriesPerLine; ++e)
            m.rows.append(
                InvoiceRenderModel::Row::entry(QStringLiteral("Mar %1, 2026").arg(e % 28 + 1),
                                               QStringLiteral("Entry %1.%2 design review").arg(p + 1).arg(e + 1),
                                               QStringLiteral("0.50")));
    }
    m.subtotal = QStringLiteral("$18,000.00");
    m.taxLabel = QStringLiteral("VAT (20%)");
    m.tax = QStringLiteral("$3,600.00");
    m.total = QStringLiteral("$21,600.00");
    m.paymentInstructions = QStringLiteral("Bank transfer to IBAN DE89 3704 0044 0532 0130 00, BIC COBADEFFXXX");
    m.notes = QStringLiteral("Thank you for your business.");
    return m;
}

// A wide two-colour logo, 400 x 100 pixels.
inline QImage logo()
{
    QImage image(400, 100, QImage::Format_ARGB32);
    image.fill(QColor(30, 60, 160));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 100, 100), QColor(240, 150, 20));
    return image;
}

} // namespace InvoiceSamples
