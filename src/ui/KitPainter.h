#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;
class QWidget;

// Shapes and strokes shared by the kit: smooth ("continuous") corners, capsules, borders drawn
// inside the shape, and soft shadows.
namespace KitPainter {

// A rounded rectangle whose corners ease into the straight edges instead of meeting them with a
// circular arc.
QPainterPath continuousRect(const QRectF& rect, double radius);
QPainterPath capsule(const QRectF& rect);

// Fills the shape of `frame` and strokes a 1-point border inside its edge, so nothing is drawn
// beyond the frame. A radius below zero means a capsule. An invalid border colour draws none.
void fillShape(QPainter& painter, const QRectF& frame, double radius, const QColor& fill,
               const QColor& border = QColor());

// The accent ring of a control that has the keyboard focus, just inside `frame` (a capsule for a
// radius below zero).
void focusRing(QPainter& painter, const QRectF& frame, double radius);

// A blurred copy of a rounded rectangle of `size`, `blur` points of spread on every side,
// in `color`, at the device pixel ratio.
QImage shadow(const QSizeF& size, double radius, double blur, const QColor& color, qreal devicePixelRatio);

// Whether `widget` shows the keyboard-focus ring: it has the focus, and the focus last moved by
// the keyboard in its window (a click gives focus without a ring).
bool showsFocus(const QWidget* widget);

// `from` blended toward `to` by `fraction` (0 gives `from`).
QColor mix(const QColor& from, const QColor& to, double fraction);

} // namespace KitPainter
