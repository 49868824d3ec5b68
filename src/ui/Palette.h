#pragma once

#include "ui/AppColor.h"

#include <QColor>
#include <QList>

// The named colours every screen draws with. Each constant is built once, on first use.
using ColorList = QList<QColor>;

namespace Palette {

// Colours with a dark and a light value.
const AppColor& canvasTop();
const AppColor& canvasBottom();
const AppColor& surface();
const AppColor& surfaceRaised();
const AppColor& sidebarFill();
const AppColor& hairline();
const AppColor& hairlineStrong();
const AppColor& well();
const AppColor& ink();
const AppColor& inkInverse();

// Foreground styles of the desktop: main content, subtitles and details, captions.
const AppColor& primaryLabel();
const AppColor& secondaryLabel();
const AppColor& tertiaryLabel();
// The desktop's neutral gray, for states without a colour of their own ("Draft", "Archived").
const AppColor& systemGray();
// The desktop's red, for error messages under a form or an action.
const AppColor& systemRed();

// Fixed colours.
QColor violet();
QColor blue();

// Colour lists; gradients run from the first to the last entry.
const ColorList& violetPurple();
const ColorList& violetBlue();
const ColorList& cyanBlue();
const ColorList& mintTeal();
const ColorList& orangePink();
const ColorList& amberOrange();
const ColorList& graphite();
const ColorList& forest();
const ColorList& crimson();

// The six client avatar lists, in the order nameHash picks from.
const QList<ColorList>& clientAvatarPalette();
// The avatar list of a client name: the entry at nameHash(name) modulo 6.
const ColorList& clientAvatarColors(const QString& name);

// The first entry of `colors`, or `fallback` when the list is empty.
QColor firstColor(const ColorList& colors, const QColor& fallback);

} // namespace Palette
