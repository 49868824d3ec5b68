/*
 * Turns hex text into colours through a strict 64-bit reader; only the value's low 24 bits become
 * the colour, and text it rejects gives a fixed fallback. Tints and gradients are blends made with
 * KitPainter::mix, and nameHash gives a stable small number for a name.
 */
#include "ui/ColorHelpers.h"

#include "ui/KitPainter.h"

#include <cstdint>
#include <optional>

namespace {

constexpr QRgb fallbackColor = 0x4F7CFF;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// An optional sign and one or more hexadecimal digits filling the whole text, within 64 bits;
// a minus sign is only allowed before zero.
std::optional<std::uint64_t> parseHex64(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        // Rejects a digit that would push bits past 64. The check comes before the shift, so
        // overlong text fails instead of wrapping.
        if (digit < 0 || value > (UINT64_MAX >> 4))
            return std::nullopt;
        value = (value << 4) | std::uint64_t(digit);
    }
    // So "-0" reads as zero, while "-1" fails.
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

} // namespace

QColor colorFromHex(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u'#')
        ++begin;
    // Any run of '#' at either end is dropped, so "#FF8800#" reads as FF8800.
    while (end > begin && text.at(end - 1) == u'#')
        --end;
    const std::optional<std::uint64_t> value = parseHex64(QStringView(text).mid(begin, end - begin));
    // Longer values keep their low 24 bits: "12345678" gives 0x345678.
    const QRgb rgb = value ? QRgb(*value & 0xFFFFFF) : fallbackColor;
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

AppColor legibleTint(const QColor& color)
{
    if (!color.isValid())
        return Palette::primaryLabel();
    const QColor base = color.toRgb();
    return AppColor(base, KitPainter::mix(base, Qt::black, 0.38));
}

ColorList hexGradient(const QString& hex)
{
    const QColor base = colorFromHex(hex);
    return {base, KitPainter::mix(base, Qt::white, 0.3)};
}

int nameHash(const QString& text)
{
    std::uint32_t h = 0;
    for (char32_t scalar : text.toUcs4())
        h = (h * 31 + scalar) % 65536;
    return int(h);
}
