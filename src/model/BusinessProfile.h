#pragma once

#include "model/PaperSize.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The sender's details and the defaults and counters new invoices are made from.
struct BusinessProfile
{
    // The largest next number Settings and a restore take, far from any overflow of the numbering.
    static constexpr qint64 maximumNextInvoiceNumber = 999'999'999;

    QString name;
    QString address;
    QString taxID;
    QString email;
    QString paymentInstructions;
    QString invoicePrefix = QStringLiteral("INV");
    qint64 nextInvoiceNumber = 1;
    PaperSize paperSize = PaperSize::letter;
    qint64 roundingMinutes = 6;
    qint64 defaultDueDays = 14;
    qint64 defaultTaxBasisPoints = 0;
    QString taxLabel = QStringLiteral("Tax");
    bool resetNumberingYearly = false;
    qint64 numberingYear = 0;

    bool operator==(const BusinessProfile&) const = default;

    // The JSON object with all 14 keys.
    QByteArray toJSON() const;
    // Tolerant per key (missing or null keeps the default), but a value of the wrong kind or an
    // unknown paper size fails the whole read.
    static std::optional<BusinessProfile> fromJSON(const QByteArray& json);
};

class Preferences;

// Stores the profile's JSON under "businessProfile".
void saveBusinessProfile(const BusinessProfile& profile, Preferences& preferences);
// The stored profile; the default profile when nothing readable is stored.
BusinessProfile loadBusinessProfile(const Preferences& preferences);

// "INV-2025-001": prefix, year and the next number padded with zeros to at least three characters,
// a minus sign counting as one ("INV-2025--05").
QString formattedInvoiceNumber(const BusinessProfile& profile, qint64 year);
