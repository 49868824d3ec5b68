#include "ui/DesktopStyle.h"

#include "ui/KitPainter.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// How far a field outline lies from the window colour toward the text colour.
constexpr double outlineWeight = 0.25;
constexpr double fieldCorner = 2;
constexpr double flatButtonCorner = 6;

} // namespace

DesktopStyle::DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QColor DesktopStyle::fieldOutline(const QPalette& palette)
{
    return KitPainter::mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), outlineWeight);
}

void DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // A combo box's popup list keeps Fusion's own frame.
    const bool field = element == PE_FrameLineEdit
                       || (element == PE_Frame && !(widget && widget->inherits("QComboBoxPrivateContainer")));
    if (!field) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool focus = (option->state & State_HasFocus) && (option->state & State_Enabled);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(focus ? option->palette.color(QPalette::Highlight) : fieldOutline(option->palette));
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), fieldCorner, fieldCorner);
    painter->restore();
}

void DesktopStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion draws nothing around a flat button, so it would take the focus unseen.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button && (button->features & QStyleOptionButton::Flat)
        && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        KitPainter::focusRing(*painter, QRectF(option->rect), flatButtonCorner);
}
