#include "model/PaperSize.h"

namespace PaperSizeText {

QList<PaperSize> allCases()
{
    return {PaperSize::letter, PaperSize::a4};
}

QString rawValue(PaperSize size)
{
    return size == PaperSize::a4 ? QStringLiteral("a4") : QStringLiteral("letter");
}

std::optional<PaperSize> fromRawValue(const QString& text)
{
    for (PaperSize size : allCases()) {
        if (rawValue(size) == text)
            return size;
    }
    return std::nullopt;
}

QSizeF pointSize(PaperSize size)
{
    return size == PaperSize::a4 ? QSizeF(595, 842) : QSizeF(612, 792);
}

} // namespace PaperSizeText
