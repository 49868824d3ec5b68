#pragma once

#include "ui/AppColor.h"
#include "ui/Palette.h"

#include <QColor>
#include <QString>

// The colour of a text of the form #RRGGBB; unreadable text gives 0x4F7CFF.
QColor colorFromHex(const QString& text);
// `color` itself in the dark appearance, blended 38 % toward black in the light one: a tint
// that stays readable over a pale fill of the same tint.
AppColor legibleTint(const QColor& color);
// [the colour of `hex`, that colour blended 30 % toward white].
ColorList hexGradient(const QString& hex);
// A stable 16-bit hash of the text's Unicode scalars (h = h * 31 + scalar, modulo 65536).
int nameHash(const QString& text);
