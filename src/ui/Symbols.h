#pragma once

#include "ui/AppColor.h"
#include "ui/Typography.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

class QPainter;
class QRectF;

// The symbols the screens name ("clock", "record.circle", "play.fill", ...), drawn from the SVG
// icons in the resources and tinted on demand. An unknown name draws nothing.
namespace Symbols {

// Registers the kit's resources (the symbols and the application icon); cheap after the first call.
void ensureResources();

bool contains(const QString& name);
QStringList names();

// The square a symbol takes beside text of the given size, as the desktop's symbol fonts do.
double boxSize(double fontSize);

// `name` tinted `color` in a square of `size` device-independent pixels. Heavier weights draw
// thicker strokes.
QPixmap pixmap(const QString& name, const QColor& color, double size, qreal devicePixelRatio = 1.0,
               Typography::Weight weight = Typography::Weight::medium);
// Draws `name` centred in `box` at the painter's device pixel ratio.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color,
           Typography::Weight weight = Typography::Weight::medium);

// An icon for tabs, menus and buttons: the symbol in the current appearance's primary label
// colour (tertiary while disabled), re-tinted whenever it is drawn.
QIcon icon(const QString& name);
// An icon of the symbol in one colour.
QIcon icon(const QString& name, const AppColor& color);

// The symbol name behind an icon made by icon(), else empty.
QString symbolName(const QIcon& icon);

} // namespace Symbols
