#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

// Page size of invoice PDFs, stored by its text.
enum class PaperSize { letter, a4 };

namespace PaperSizeText {
QList<PaperSize> allCases();
QString rawValue(PaperSize size);
std::optional<PaperSize> fromRawValue(const QString& text);
// The page in points: letter 612 x 792, A4 595 x 842.
QSizeF pointSize(PaperSize size);
} // namespace PaperSizeText
