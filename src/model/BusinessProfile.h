#pragma once

#include "model/PaperSize.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <tuple>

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

    // The JSON object with every key of profileKeys.
    QByteArray toJSON() const;
    // Tolerant per key (missing or null keeps the default), but a value of the wrong kind or an
    // unknown paper size fails the whole read.
    static std::optional<BusinessProfile> fromJSON(const QByteArray& json);
};

// How an invoice's document shows a key of the profile.
enum class ProfilePrinting {
    // Not at all: a default or a counter for new invoices.
    none,
    // In the sender's details, taken from the invoice's own copy of the profile when it keeps one.
    sender,
    // As the page's size, always taken from the current profile.
    paper,
};

// A key of the profile's JSON and the member holding its value.
template <class V>
struct ProfileKey
{
    const char* key;
    V BusinessProfile::*member;
    ProfilePrinting printing = ProfilePrinting::none;
};

// Every key of the profile, ascending as the backup writes them. The JSON, the backup and the
// invoice's document follow this table: a new field is a new key here.
inline constexpr std::tuple profileKeys{
    ProfileKey<QString>{"address", &BusinessProfile::address, ProfilePrinting::sender},
    ProfileKey<qint64>{"defaultDueDays", &BusinessProfile::defaultDueDays},
    ProfileKey<qint64>{"defaultTaxBasisPoints", &BusinessProfile::defaultTaxBasisPoints},
    ProfileKey<QString>{"email", &BusinessProfile::email, ProfilePrinting::sender},
    ProfileKey<QString>{"invoicePrefix", &BusinessProfile::invoicePrefix},
    ProfileKey<QString>{"name", &BusinessProfile::name, ProfilePrinting::sender},
    ProfileKey<qint64>{"nextInvoiceNumber", &BusinessProfile::nextInvoiceNumber},
    ProfileKey<qint64>{"numberingYear", &BusinessProfile::numberingYear},
    ProfileKey<PaperSize>{"paperSize", &BusinessProfile::paperSize, ProfilePrinting::paper},
    ProfileKey<QString>{"paymentInstructions", &BusinessProfile::paymentInstructions, ProfilePrinting::sender},
    ProfileKey<bool>{"resetNumberingYearly", &BusinessProfile::resetNumberingYearly},
    ProfileKey<qint64>{"roundingMinutes", &BusinessProfile::roundingMinutes},
    ProfileKey<QString>{"taxID", &BusinessProfile::taxID, ProfilePrinting::sender},
    ProfileKey<QString>{"taxLabel", &BusinessProfile::taxLabel, ProfilePrinting::sender},
};

// A key's value as JSON holds it: a text-backed enumeration by its text.
template <class V>
auto jsonValue(const V& value)
{
    if constexpr (TextBacked<V>)
        return rawValue(value);
    else
        return value;
}

class Preferences;

// Stores the profile's JSON under "businessProfile".
void saveBusinessProfile(const BusinessProfile& profile, Preferences& preferences);
// The stored profile; the default profile when nothing readable is stored.
BusinessProfile loadBusinessProfile(const Preferences& preferences);

// "INV-2025-001": prefix, year and the next number padded with zeros to at least three characters,
// a minus sign counting as one ("INV-2025--05").
QString formattedInvoiceNumber(const BusinessProfile& profile, qint64 year);
