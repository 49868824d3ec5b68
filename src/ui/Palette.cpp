/*
 * Builds every kit colour inside one Constants object, a function-local static made on the first
 * call to any accessor. Each accessor then returns a reference into that same object, except
 * violet and blue, which return copies. AppColor entries pair a dark value with a light one, and
 * ColorList entries are plain colour sequences. clientAvatarColors picks one of the six avatar
 * lists by hashing a name.
 */
#include "ui/Palette.h"

#include "ui/ColorHelpers.h"

namespace Palette {

namespace {

// The dark channels come first and the light ones second, matching the order in which AppColor
// takes its two colours.
AppColor rgb(int dr, int dg, int db, int lr, int lg, int lb)
{
    return AppColor(QColor(dr, dg, db), QColor(lr, lg, lb));
}

QColor rgbF(double r, double g, double b)
{
    // The components run from 0 to 1, so 1.0 gives 255.
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// Every constant, built together on first use.
struct Constants
{
    AppColor canvasTop = rgb(0, 0, 0, 255, 255, 255);
    AppColor canvasBottom = rgb(5, 5, 7, 250, 250, 251);
    AppColor surface = rgb(11, 11, 13, 247, 247, 249);
    AppColor surfaceRaised = rgb(20, 20, 24, 239, 239, 242);
    AppColor sidebarFill = rgb(5, 5, 6, 250, 250, 251);
    AppColor hairline = rgb(29, 29, 34, 229, 229, 234);
    AppColor hairlineStrong = rgb(42, 42, 49, 212, 212, 219);
    AppColor well = rgb(26, 26, 31, 235, 235, 239);
    AppColor ink = rgb(255, 255, 255, 17, 17, 20);
    AppColor inkInverse = rgb(0, 0, 0, 255, 255, 255);
    // White text on dark, black text on light, at the desktop's usual label opacities.
    AppColor primaryLabel{QColor(255, 255, 255, 217), QColor(0, 0, 0, 217)};
    AppColor secondaryLabel{QColor(255, 255, 255, 140), QColor(0, 0, 0, 128)};
    AppColor tertiaryLabel{QColor(255, 255, 255, 64), QColor(0, 0, 0, 66)};
    AppColor systemGray = rgb(152, 152, 157, 142, 142, 147);
    AppColor systemRed = rgb(255, 69, 58, 215, 0, 21);
    // Members initialise in declaration order, so violet, cyan and blue must stay above the lists
    // that copy them.
    QColor violet = rgbF(0.49, 0.42, 1.0);
    QColor cyan = rgbF(0.2, 0.75, 0.95);
    QColor blue = rgbF(0.29, 0.66, 1.0);
    ColorList violetPurple{violet, rgbF(0.75, 0.42, 1.0)};
    ColorList violetBlue{violet, blue};
    ColorList cyanBlue{cyan, blue};
    ColorList mintTeal{rgbF(0.25, 0.82, 0.62), rgbF(0.16, 0.62, 0.8)};
    ColorList orangePink{rgbF(1.0, 0.6, 0.36), rgbF(1.0, 0.36, 0.53)};
    ColorList amberOrange{rgbF(0.98, 0.72, 0.3), rgbF(0.98, 0.55, 0.3)};
    ColorList graphite{rgbF(0.55, 0.55, 0.55), rgbF(0.38, 0.38, 0.38)};
    // Forest and crimson hold one entry each, so their first and last entries are the same colour.
    ColorList forest{rgbF(0.07, 0.5, 0.36)};
    ColorList crimson{rgbF(0.84, 0.23, 0.32)};
    // This order decides which list a hash picks, so reordering or adding a list changes every
    // client's colours.
    QList<ColorList> clientAvatarPalette{violetPurple, violetBlue, cyanBlue, mintTeal, orangePink, amberOrange};
};

const Constants& constants()
{
    // Built once and thread-safely on first use, then kept for the program's lifetime.
    static const Constants values;
    return values;
}

} // namespace

// clang-format off
const AppColor& canvasTop() { return constants().canvasTop; }
const AppColor& canvasBottom() { return constants().canvasBottom; }
const AppColor& surface() { return constants().surface; }
const AppColor& surfaceRaised() { return constants().surfaceRaised; }
const AppColor& sidebarFill() { return constants().sidebarFill; }
const AppColor& hairline() { return constants().hairline; }
const AppColor& hairlineStrong() { return constants().hairlineStrong; }
const AppColor& well() { return constants().well; }
const AppColor& ink() { return constants().ink; }
const AppColor& inkInverse() { return constants().inkInverse; }
const AppColor& primaryLabel() { return constants().primaryLabel; }
const AppColor& secondaryLabel() { return constants().secondaryLabel; }
const AppColor& tertiaryLabel() { return constants().tertiaryLabel; }
const AppColor& systemGray() { return constants().systemGray; }
const AppColor& systemRed() { return constants().systemRed; }
QColor violet() { return constants().violet; }
QColor blue() { return constants().blue; }
const ColorList& violetPurple() { return constants().violetPurple; }
const ColorList& violetBlue() { return constants().violetBlue; }
const ColorList& cyanBlue() { return constants().cyanBlue; }
const ColorList& mintTeal() { return constants().mintTeal; }
const ColorList& orangePink() { return constants().orangePink; }
const ColorList& amberOrange() { return constants().amberOrange; }
const ColorList& graphite() { return constants().graphite; }
const ColorList& forest() { return constants().forest; }
const ColorList& crimson() { return constants().crimson; }
const QList<ColorList>& clientAvatarPalette() { return constants().clientAvatarPalette; }
// clang-format on

const ColorList& clientAvatarColors(const QString& name)
{
    const QList<ColorList>& lists = clientAvatarPalette();
    // The hash is reduced modulo the list count; for example, a hash of 14 gives 14 % 6 = 2, which
    // is cyanBlue.
    return lists.at(nameHash(name) % lists.size());
}

QColor firstColor(const ColorList& colors, const QColor& fallback)
{
    // An empty list yields `fallback`, never an out-of-range read.
    return colors.isEmpty() ? fallback : colors.first();
}

} // namespace Palette
