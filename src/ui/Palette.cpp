#include "ui/Palette.h"

#include "ui/ColorHelpers.h"

namespace Palette {

namespace {

AppColor rgb(int dr, int dg, int db, int lr, int lg, int lb)
{
    return AppColor(QColor(dr, dg, db), QColor(lr, lg, lb));
}

QColor rgbF(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

const AppColor& canvasTop()
{
    static const AppColor color = rgb(0, 0, 0, 255, 255, 255);
    return color;
}

const AppColor& canvasBottom()
{
    static const AppColor color = rgb(5, 5, 7, 250, 250, 251);
    return color;
}

const AppColor& surface()
{
    static const AppColor color = rgb(11, 11, 13, 247, 247, 249);
    return color;
}

const AppColor& surfaceRaised()
{
    static const AppColor color = rgb(20, 20, 24, 239, 239, 242);
    return color;
}

const AppColor& sidebarFill()
{
    static const AppColor color = rgb(5, 5, 6, 250, 250, 251);
    return color;
}

const AppColor& hairline()
{
    static const AppColor color = rgb(29, 29, 34, 229, 229, 234);
    return color;
}

const AppColor& hairlineStrong()
{
    static const AppColor color = rgb(42, 42, 49, 212, 212, 219);
    return color;
}

const AppColor& well()
{
    static const AppColor color = rgb(26, 26, 31, 235, 235, 239);
    return color;
}

const AppColor& ink()
{
    static const AppColor color = rgb(255, 255, 255, 17, 17, 20);
    return color;
}

const AppColor& inkInverse()
{
    static const AppColor color = rgb(0, 0, 0, 255, 255, 255);
    return color;
}

// White text on dark, black text on light, at the desktop's usual label opacities.
const AppColor& primaryLabel()
{
    static const AppColor color(QColor(255, 255, 255, 217), QColor(0, 0, 0, 217));
    return color;
}

const AppColor& secondaryLabel()
{
    static const AppColor color(QColor(255, 255, 255, 140), QColor(0, 0, 0, 128));
    return color;
}

const AppColor& tertiaryLabel()
{
    static const AppColor color(QColor(255, 255, 255, 64), QColor(0, 0, 0, 66));
    return color;
}

QColor violet()
{
    return rgbF(0.49, 0.42, 1.0);
}

QColor cyan()
{
    return rgbF(0.2, 0.75, 0.95);
}

QColor blue()
{
    return rgbF(0.29, 0.66, 1.0);
}

const ColorList& violetPurple()
{
    static const ColorList list{violet(), rgbF(0.75, 0.42, 1.0)};
    return list;
}

const ColorList& violetBlue()
{
    static const ColorList list{violet(), blue()};
    return list;
}

const ColorList& cyanBlue()
{
    static const ColorList list{cyan(), blue()};
    return list;
}

const ColorList& mintTeal()
{
    static const ColorList list{rgbF(0.25, 0.82, 0.62), rgbF(0.16, 0.62, 0.8)};
    return list;
}

const ColorList& orangePink()
{
    static const ColorList list{rgbF(1.0, 0.6, 0.36), rgbF(1.0, 0.36, 0.53)};
    return list;
}

const ColorList& amberOrange()
{
    static const ColorList list{rgbF(0.98, 0.72, 0.3), rgbF(0.98, 0.55, 0.3)};
    return list;
}

const ColorList& graphite()
{
    static const ColorList list{rgbF(0.55, 0.55, 0.55), rgbF(0.38, 0.38, 0.38)};
    return list;
}

const ColorList& forest()
{
    static const ColorList list{rgbF(0.07, 0.5, 0.36)};
    return list;
}

const ColorList& crimson()
{
    static const ColorList list{rgbF(0.84, 0.23, 0.32)};
    return list;
}

const QList<ColorList>& clientAvatarPalette()
{
    static const QList<ColorList> lists{violetPurple(), violetBlue(), cyanBlue(),
                                        mintTeal(),     orangePink(), amberOrange()};
    return lists;
}

const ColorList& clientAvatarColors(const QString& name)
{
    const QList<ColorList>& lists = clientAvatarPalette();
    return lists.at(nameHash(name) % lists.size());
}

QColor firstColor(const ColorList& colors, const QColor& fallback)
{
    return colors.isEmpty() ? fallback : colors.first();
}

} // namespace Palette
