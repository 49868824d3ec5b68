#pragma once

#include <QList>
#include <QString>
#include <optional>

// The status of an invoice, stored by its text.
enum class InvoiceStatus { draft, sent, paid };

namespace InvoiceStatusText {
// Every case, in the order they are offered.
QList<InvoiceStatus> allCases();
QString rawValue(InvoiceStatus status);
// The case with exactly this text ("Sent" is none).
std::optional<InvoiceStatus> fromRawValue(const QString& text);
} // namespace InvoiceStatusText
