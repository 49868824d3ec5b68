#include "ui/KitPainter.h"

#include "ui/FocusVisibility.h"
#include "ui/Palette.h"

#include <QApplication>
#include <QCache>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace KitPainter {

namespace {

// How far a continuous corner reaches along each edge, and how far its control points sit
// from the edge points, both relative to the radius. A circular arc would be 1 and 0.552.
constexpr double cornerReach = 1.28;
constexpr double cornerHandle = 0.64;
constexpr double circleHandle = 0.5523;

// One box blur pass over the alpha channel, horizontally then vertically.
void boxBlur(QImage& image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    // Straight into the pixels: scanLine() per pixel costs a detach check each time.
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    std::vector<int> line(size_t(std::max(w, h)));
    const auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                line[size_t(j)] = qAlpha(*at(i, j));
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += line[size_t(std::clamp(j, 0, length - 1))];
            for (int j = 0; j < length; ++j) {
                const int a = sum / (2 * radius + 1);
                *at(i, j) = qRgba(0, 0, 0, a);
                sum += line[size_t(std::min(j + radius + 1, length - 1))] - line[size_t(std::max(j - radius, 0))];
            }
        }
    };
    pass(h, w, [&](int y, int x) { return pixels + y * stride + x; });
    pass(w, h, [&](int x, int y) { return pixels + y * stride + x; });
}

// Shapes of more device pixels than this are drawn every time; those kept take at most this
// much memory, the least recently used going first.
constexpr qint64 largestKeptShape = 256 * 256;
constexpr qsizetype keptShapesBytes = 4 * 1024 * 1024;

struct ShapeKey
{
    double width;
    double height;
    double radius;
    double ratio;
    quint64 fill;
    quint64 border;

    bool operator==(const ShapeKey&) const = default;
};

size_t qHash(const ShapeKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.width, key.height, key.radius, key.ratio, key.fill, key.border);
}

void drawShape(QPainter& painter, const QRectF& frame, double radius, const QColor& fill, const QColor& border)
{
    const auto shape = [radius](const QRectF& rect, double inset) {
        return radius < 0 ? capsule(rect) : continuousRect(rect, std::max(0.0, radius - inset));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (fill.isValid() && fill.alpha() > 0)
        painter.fillPath(shape(frame, 0), fill);
    if (border.isValid() && border.alpha() > 0) {
        painter.setPen(QPen(border, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape(frame.adjusted(0.5, 0.5, -0.5, -0.5), 0.5));
    }
    painter.restore();
}

} // namespace

QPainterPath continuousRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const double half = std::min(rect.width(), rect.height()) / 2;
    const double reach = std::min(radius * cornerReach, half);
    // Where the corner cannot reach its full length it tends to a circular arc.
    const double smoothing = std::clamp((reach / radius - 1) / (cornerReach - 1), 0.0, 1.0);
    const double handle = reach * (1 - (circleHandle + (cornerHandle - circleHandle) * smoothing));
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - handle, t, r, t + handle, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - handle, r - handle, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + handle, b, l, b - handle, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + handle, l + handle, t, l + reach, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void focusRing(QPainter& painter, const QRectF& frame, double radius)
{
    constexpr double width = 1.5;
    const QRectF inner = frame.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::violet(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(radius < 0 ? capsule(inner) : continuousRect(inner, std::max(0.0, radius - width / 2)));
    painter.restore();
}

void fillShape(QPainter& painter, const QRectF& frame, double radius, const QColor& fill, const QColor& border)
{
    // The same shapes come back paint after paint (every card of a grid, every row of a list, the
    // panel after each click): each is rasterised once and then copied, wherever the painter
    // only moves it by whole pixels, as copying gives the same pixels. Large ones, which seldom
    // repeat, are drawn as they are.
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(frame.topLeft());
    const qreal ratio = device.m11();
    const QSize pixels = (frame.size() * ratio).toSize() + QSize(1, 1);
    const bool copyable = device.type() <= QTransform::TxScale && ratio > 0 && device.m22() == ratio &&
                          origin == QPointF(std::round(origin.x()), std::round(origin.y())) &&
                          qint64(pixels.width()) * pixels.height() <= largestKeptShape &&
                          painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                          QThread::currentThread() == qApp->thread();
    if (!copyable) {
        drawShape(painter, frame, radius, fill, border);
        return;
    }
    static QCache<ShapeKey, QPixmap> kept(keptShapesBytes / 1024);
    const ShapeKey key{frame.width(),
                       frame.height(),
                       radius,
                       ratio,
                       fill.isValid() ? fill.rgba64() : QRgba64(),
                       border.isValid() ? border.rgba64() : QRgba64()};
    const QPixmap* shape = kept.object(key);
    if (!shape) {
        auto* drawn = new QPixmap(pixels);
        drawn->setDevicePixelRatio(ratio);
        drawn->fill(Qt::transparent);
        QPainter onto(drawn);
        drawShape(onto, QRectF(QPointF(0, 0), frame.size()), radius, fill, border);
        onto.end();
        shape = drawn;
        kept.insert(key, drawn, qsizetype(pixels.width()) * pixels.height() * 4 / 1024);
    }
    painter.drawPixmap(frame.topLeft(), *shape);
}

QImage shadow(const QSizeF& size, double radius, double blur, const QColor& color, qreal devicePixelRatio)
{
    const QSize pixels = ((size + QSizeF(2 * blur, 2 * blur)) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(devicePixelRatio, devicePixelRatio);
        fillShape(painter, QRectF(QPointF(blur, blur), size), radius, QColor(0, 0, 0, color.alpha()));
    }
    // Three box passes come close to a Gaussian of standard deviation blur / 2.
    const int boxRadius = std::max(1, int(std::lround(blur / 2 * devicePixelRatio)));
    for (int i = 0; i < 3; ++i)
        boxBlur(image, boxRadius);
    QPainter tint(&image);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), QColor(color.red(), color.green(), color.blue()));
    tint.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

bool showsFocus(const QWidget* widget)
{
    FocusVisibility::ensureInstalled();
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor mix(const QColor& from, const QColor& to, double fraction)
{
    const auto lerp = [fraction](float a, float b) { return float(a + (b - a) * fraction); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace KitPainter
