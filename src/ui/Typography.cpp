#include "ui/Typography.h"

#include <QApplication>

namespace Typography {

namespace {

QFont::Weight qtWeight(Weight weight)
{
    switch (weight) {
    case Weight::medium:
        return QFont::Medium;
    // Roboto has no semibold face; the medium one is its nearest real weight.
    case Weight::semibold:
        return QFont::Medium;
    case Weight::bold:
        return QFont::Bold;
    case Weight::regular:
        break;
    }
    return QFont::Normal;
}

} // namespace

QFont font(double size, Weight weight, double tracking)
{
    QFont font(QStringLiteral("Roboto"));
    // A design point is one device-independent pixel; Qt's logical resolution is 96 per inch.
    font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(qtWeight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

double designSize(const QFont& font)
{
    return font.pointSizeF() * 96.0 / 72.0;
}

QFont caption()
{
    return font(10);
}

QFont callout()
{
    return font(12);
}

QFont body()
{
    return font(13);
}

void applyInterfaceFont()
{
    QApplication::setFont(body());
}

} // namespace Typography
