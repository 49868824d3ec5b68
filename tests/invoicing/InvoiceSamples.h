#pragma once

#include "invoicing/InvoiceRenderModel.h"
#include "model/PaperSize.h"

#include <QImage>
#include <QPainter>
#include <QTest>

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

// The sample with the texts of a large firm: 90-character names, long e-mail addresses and a
// long tax ID, each more than its column holds on one line.
inline InvoiceRenderModel withLongNames(InvoiceRenderModel m)
{
    m.business.name =
        QStringLiteral("Harbor Lane Studio for Architecture, Interior Design and Landscape Planning Partners, LLP.");
    m.business.email = QStringLiteral("accounts.receivable.department@harbor-lane-studio-architecture.example");
    m.business.taxID = QStringLiteral("US-94-1234567 / DE 123 456 789 / GB 987 6543 21 / EIN 12-3456789 (registered)");
    m.billTo.name =
        QStringLiteral("Northwind Harbour Pilots, Marine Surveyors and Shipwrights' International Consortium GmbH.");
    m.billTo.email = QStringLiteral("invoices.and.payments@northwind-harbour-pilots-international.example");
    return m;
}

// Data rows "paper" and "logo": letter and A4, each without and with a logo.
inline void addPapersAndLogos()
{
    QTest::addColumn<PaperSize>("paper");
    QTest::addColumn<bool>("logo");
    QTest::newRow("letter") << PaperSize::letter << false;
    QTest::newRow("letter, logo") << PaperSize::letter << true;
    QTest::newRow("a4") << PaperSize::a4 << false;
    QTest::newRow("a4, logo") << PaperSize::a4 << true;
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
