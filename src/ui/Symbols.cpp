/*
 * Loads the symbol SVGs from the compiled-in resources, rewrites their stroke width for each
 * weight, renders them black into square images and tints them, caching both the sources and the
 * finished pixmaps. paint goes through pixmap, which goes through source. Each lookup first calls
 * ensureResources, because a ':/symbols' path resolves only after the resources are registered. An
 * unknown name gives a transparent image rather than a failure.
 */
#include "ui/Symbols.h"

#include "ui/SymbolIconEngine.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

// Resources of a static library must be registered by hand, outside any namespace.
static bool registerKitResources()
{
    Q_INIT_RESOURCE(symbols);
    Q_INIT_RESOURCE(kit);
    return true;
}

namespace Symbols {

void ensureResources()
{
    // A function-local static runs its initializer once, so registration happens on the first call
    // only.
    static const bool registered = registerKitResources();
    Q_UNUSED(registered);
}

namespace {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

const char* strokeWidth(Typography::Weight weight)
{
    switch (weight) {
    case Typography::Weight::regular:
        return "1.85";
    case Typography::Weight::semibold:
        return "2.25";
    case Typography::Weight::bold:
        return "2.5";
    case Typography::Weight::medium:
        break;
    }
    return "2";
}

// The SVG source with the stroke width of the weight; the files are drawn at width 2.
QByteArray source(const QString& name, Typography::Weight weight)
{
    ensureResources();
    static QHash<QString, QByteArray> sources;
    auto it = sources.find(name);
    if (it == sources.end()) {
        QFile file(resourcePath(name));
        // A missing file is cached as empty bytes too, so it is not opened again.
        it = sources.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *it;
    const QByteArray stroke = QByteArray("stroke-width=\"").append(strokeWidth(weight)).append('"');
    // Only the exact text stroke-width="2" is rewritten. Medium maps to "2" and leaves the source
    // unchanged, while semibold gives stroke-width="2.25".
    return svg.replace("stroke-width=\"2\"", stroke);
}

} // namespace

bool contains(const QString& name)
{
    ensureResources();
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QStringList names()
{
    ensureResources();
    QStringList result;
    const QStringList files = QDir(QStringLiteral(":/symbols")).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString& file : files)
        result.append(file.chopped(4));
    return result;
}

double boxSize(double fontSize)
{
    return fontSize * 1.15;
}

QPixmap pixmap(const QString& name, const QColor& color, double size, qreal devicePixelRatio, Typography::Weight weight)
{
    // The image is at least one device pixel; for example, size 15 at ratio 1.5 gives qRound(22.5)
    // = 23 pixels.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    const QString key = QStringLiteral("pellwick-symbol/%1/%2/%3/%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(pixels)
                            .arg(int(weight));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        // The cache key holds device pixels, not the ratio, so a hit may come from another ratio
        // with the same pixel count; the ratio is therefore set again on every return.
        cached.setDevicePixelRatio(devicePixelRatio);
        return cached;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An unknown name skips the drawing, and its transparent image is still cached.
    if (contains(name)) {
        QSvgRenderer renderer(source(name, weight));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The drawing is black; keep its coverage and give it the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    QPixmap result = QPixmap::fromImage(image);
    QPixmapCache::insert(key, result);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color, Typography::Weight weight)
{
    const double side = qMin(box.width(), box.height());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(name, color, side, ratio, weight);
    const QSizeF drawn = QSizeF(image.size()) / ratio;
    // Whole device pixels keep the edges crisp.
    const auto snap = [ratio](double v) { return std::round(v * ratio) / ratio; };
    const QPointF topLeft(snap(box.center().x() - drawn.width() / 2), snap(box.center().y() - drawn.height() / 2));
    painter.drawPixmap(QRectF(topLeft, drawn), image, QRectF(image.rect()));
}

QIcon icon(const QString& name)
{
    return QIcon(new SymbolIconEngine(name, std::nullopt));
}

QIcon icon(const QString& name, const AppColor& color)
{
    return QIcon(new SymbolIconEngine(name, color));
}

QString symbolName(const QIcon& icon)
{
    const QString name = icon.name();
    return contains(name) ? name : QString();
}

} // namespace Symbols
