/*
 * Wraps Fusion in a proxy and overrides only field frames, flat-button focus and scroll bars,
 * passing every other element through. Its colours are blends of the palette's window colour
 * toward its text colour by fixed weights, so they follow light and dark palettes. The static
 * helpers expose those blends to other widgets.
 */
#include "ui/DesktopStyle.h"

#include "ui/KitPainter.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// How far a field outline lies from the window colour toward the text colour.
constexpr double outlineWeight = 0.25;
// How far a scroll bar's groove and handle (resting and active) lie toward the text colour.
constexpr double grooveWeight = 0.05;
// The handle lies further toward the text colour than the groove, and further still while active.
constexpr double handleWeight = 0.3;
constexpr double activeHandleWeight = 0.45;
// The space between the slider rectangle and the drawn handle, on each side.
constexpr double handleInset = 2;
constexpr double fieldCorner = 2;
constexpr double flatButtonCorner = 6;

} // namespace

DesktopStyle::DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    // Zero turns the icons off for dialog button boxes.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor DesktopStyle::fieldOutline(const QPalette& palette)
{
    return KitPainter::mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), outlineWeight);
}

QColor DesktopStyle::scrollGroove(const QPalette& palette)
{
    return KitPainter::mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), grooveWeight);
}

QColor DesktopStyle::scrollHandle(const QPalette& palette, bool active)
{
    return KitPainter::mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText),
                           active ? activeHandleWeight : handleWeight);
}

void DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // A combo box's popup list keeps Fusion's own frame.
    const bool field = element == PE_FrameLineEdit ||
                       (element == PE_Frame && !(widget && widget->inherits("QComboBoxPrivateContainer")));
    if (!field) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The outline takes the highlight colour only on an enabled field with focus; otherwise it is
    // the window-to-text blend.
    const bool focus = (option->state & State_HasFocus) && (option->state & State_Enabled);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(focus ? option->palette.color(QPalette::Highlight) : fieldOutline(option->palette));
    // Inset by half a pixel, so the one-pixel pen falls on pixel centres and stays inside the
    // rectangle.
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), fieldCorner, fieldCorner);
    painter->restore();
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Fusion draws first, and the ring goes on top.
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion draws nothing around a flat button, so it would take the focus unseen.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The ring is drawn only for flat buttons that got focus from the keyboard, so a mouse click
    // shows no ring.
    if (element == CE_PushButtonBevel && button && (button->features & QStyleOptionButton::Flat) &&
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        KitPainter::focusRing(*painter, QRectF(option->rect), flatButtonCorner);
}

void DesktopStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Fusion's arrows, on a groove and a handle of our own.
    QStyleOptionSlider arrows = *bar;
    // Keeps only the arrow sub-controls, so Fusion draws its arrows but not its groove or handle.
    arrows.subControls = bar->subControls & (SC_ScrollBarAddLine | SC_ScrollBarSubLine);
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(subControlRect(control, bar, SC_ScrollBarGroove, widget), scrollGroove(bar->palette));
    // Example: a 10 by 80 slider becomes a 6 by 76 handle with radius 3, which makes a capsule.
    const QRectF handle = QRectF(subControlRect(control, bar, SC_ScrollBarSlider, widget))
                              .adjusted(handleInset, handleInset, -handleInset, -handleInset);
    // Skips the handle when it was not asked for or when the inset leaves no area.
    if ((bar->subControls & SC_ScrollBarSlider) && handle.isValid()) {
        // Active requires the slider to be the active part and the pointer to be over it or
        // pressing it.
        const bool active =
            (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
        const double radius = std::min(handle.width(), handle.height()) / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(scrollHandle(bar->palette, active));
        painter->drawRoundedRect(handle, radius, radius);
    }
    painter->restore();
}
