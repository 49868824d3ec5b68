#pragma once

#include <QFont>

// The interface font (Roboto) at the kit's sizes. Sizes are in points of the design, which are
// the application's device-independent pixels.
namespace Typography {

enum class Weight { regular, medium, semibold, bold };

QFont font(double size, Weight weight = Weight::regular, double tracking = 0);
// The size `font` was made with.
double designSize(const QFont& font);
// The desktop text styles the kit names.
QFont caption();
QFont callout();
QFont body();

// Makes Roboto the application's font.
void applyInterfaceFont();

} // namespace Typography
