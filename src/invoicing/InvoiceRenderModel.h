#pragma once

#include "invoicing/InvoiceCalculator.h"
#include "model/BusinessProfile.h"
#include "model/Calendar.h"
#include "model/RegionSettings.h"

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

class Invoice;
struct InvoiceRenderSource;

// An invoice as finished texts: everything a page shows, formatted once for the user's formats and
// the invoice's currency, so the page layout makes no formatting decision of its own.
struct InvoiceRenderModel
{
    // A sender or recipient block; the address may hold several lines.
    struct Party
    {
        QString name;
        QString address;
        QString email;
        QString taxID;

        bool operator==(const Party&) const = default;
    };

    // One table row: an invoice line (project) or one entry listed under it.
    struct Row
    {
        enum class Kind { project, entry };

        static Row project(const QString& name, const QString& hours, const QString& rate, const QString& amount);
        static Row entry(const QString& date, const QString& notes, const QString& hours);

        Kind kind = Kind::project;
        // Project rows: name, hours, rate, amount. Entry rows: date, notes, hours.
        QString name;
        QString date;
        QString notes;
        QString hours;
        QString rate;
        QString amount;

        bool operator==(const Row&) const = default;
    };

    QString number;
    QString issueDate;
    QString dueDate;
    QString period;
    Party business;
    Party billTo;
    QList<Row> rows;
    QString subtotal;
    std::optional<QString> taxLabel;
    QString tax;
    QString total;
    QString paymentInstructions;
    QString notes;
    std::optional<QImage> logo;
};

// The invoice's texts in `formats` (money and dates each in its own), dates in `calendar`'s zone.
// The sender comes from the invoice's profile copy (else `profile`); without `logo` the stored
// logo is loaded. Never fails.
InvoiceRenderModel makeRenderModel(const Invoice& invoice, const BusinessProfile& profile,
                                   const RegionSettings& formats, const Calendar& calendar,
                                   std::optional<QImage> logo = std::nullopt);
// The same texts from values copied out of the invoice; callable from any thread.
InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const RegionSettings& formats,
                                   const Calendar& calendar);
// The same with the source's items priced already.
InvoiceRenderModel makeRenderModel(const InvoiceRenderSource& source, const InvoiceCalculator::Totals& totals,
                                   const RegionSettings& formats, const Calendar& calendar);
