/*
 * Translates each InvoiceStatus to the text it is stored as, and back. allCases lists the three
 * statuses; fromRawValue matches text against each one's rawValue and gives nullopt for text that
 * matches none.
 */
#include "model/InvoiceStatus.h"

namespace InvoiceStatusText {

QList<InvoiceStatus> allCases()
{
    return {InvoiceStatus::draft, InvoiceStatus::sent, InvoiceStatus::paid};
}

QString rawValue(InvoiceStatus status)
{
    switch (status) {
    case InvoiceStatus::draft:
        return QStringLiteral("draft");
    case InvoiceStatus::sent:
        return QStringLiteral("sent");
    case InvoiceStatus::paid:
        return QStringLiteral("paid");
    }
    // A value outside the three cases reads as draft.
    return QStringLiteral("draft");
}

std::optional<InvoiceStatus> fromRawValue(const QString& text)
{
    // Matching is exact: "Paid" or " paid" gives nullopt.
    for (InvoiceStatus status : allCases()) {
        if (rawValue(status) == text)
            return status;
    }
    return std::nullopt;
}

} // namespace InvoiceStatusText
