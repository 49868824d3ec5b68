/*
 * Installs itself as the style of one button and animates a press value between 0 and 1 on that
 * button's pressed and released signals. drawControl turns the value into an opacity and a scale
 * about the frame's centre, then hands painting to the subclass's paintButton; sizeFromContents
 * hands sizing to buttonSize. Any other element, option type or widget falls through to
 * QProxyStyle. labelWidth and drawLabel lay out the icon and the text the same way, so measuring
 * and drawing agree.
 */
#include "ui/PressableButtonStyle.h"

#include "ui/KitPainter.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int pressDurationMs = 120;
constexpr double pressedOpacity = 0.8;
constexpr double iconSpacing = 6;

} // namespace

PressableButtonStyle::PressableButtonStyle(QPushButton* button, double pressedScale, double disabledOpacity)
    : m_button(button),
      m_pressedScale(pressedScale),
      m_disabledOpacity(disabledOpacity),
      m_press(new QVariantAnimation(this))
{
    m_press->setDuration(pressDurationMs);
    m_press->setEasingCurve(QEasingCurve::OutCubic);
    m_press->setStartValue(0.0);
    // Start and end are both 0, so the pressed state reads as rest before any press.
    m_press->setEndValue(0.0);
    const auto animateTo = [this](double target) {
        // Each change restarts from the current value, so a release at progress 0.4 eases from 0.4
        // down to 0 instead of jumping.
        const double current = pressProgress();
        m_press->stop();
        m_press->setStartValue(current);
        m_press->setEndValue(target);
        m_press->start();
    };
    connect(button, &QPushButton::pressed, this, [animateTo] { animateTo(1.0); });
    connect(button, &QPushButton::released, this, [animateTo] { animateTo(0.0); });
    // Every animation step repaints the button.
    connect(m_press, &QVariantAnimation::valueChanged, button, qOverload<>(&QWidget::update));
    // The button does not own its style; the style goes with the button.
    connect(button, &QObject::destroyed, this, &QObject::deleteLater);
    button->setStyle(this);
    // Hover enter and leave events no longer trigger repaints of the button.
    button->setAttribute(Qt::WA_Hover, false);
}

double PressableButtonStyle::pressProgress() const
{
    const QVariant value = m_press->currentValue();
    // The value is invalid before the animation has ever run, and that case counts as rest.
    return value.isValid() ? value.toDouble() : 0.0;
}

double PressableButtonStyle::currentOpacity() const
{
    // m_button is null once the button is gone; while it exists, being disabled takes precedence
    // over being pressed.
    if (m_button && !m_button->isEnabled())
        return m_disabledOpacity;
    // Progress 0.5 gives 1 - 0.2 × 0.5 = 0.9, and a full press gives 0.8.
    return 1.0 - (1.0 - pressedOpacity) * pressProgress();
}

void PressableButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The check on the widget keeps other widgets drawn through this style on the base style's
    // path.
    if (element != CE_PushButton || !buttonOption || widget != m_button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter->setOpacity(currentOpacity());
    const QRectF frame(option->rect);
    // With a pressedScale of 0.96, progress 1 gives 0.96 and progress 0.5 gives 0.98.
    const double scale = 1.0 - (1.0 - m_pressedScale) * pressProgress();
    // Moving the origin to the centre before scaling, and back after, makes the button shrink
    // about its centre rather than its top-left corner.
    painter->translate(frame.center());
    painter->scale(scale, scale);
    painter->translate(-frame.center());
    paintButton(*painter, *buttonOption, frame);
    // The kit's buttons are capsules or circles.
    if (KitPainter::showsFocus(widget))
        KitPainter::focusRing(*painter, frame, -1);
    // Restoring undoes the opacity, transform and hints, leaving the caller's painter as it was.
    painter->restore();
}

QSize PressableButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                             const QWidget* widget) const
{
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !buttonOption || widget != m_button)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    return buttonSize(*buttonOption);
}

double PressableButtonStyle::labelWidth(const QStyleOptionButton& option, const QFont& font, double symbolSize)
{
    double width = option.text.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(option.text);
    if (!option.icon.isNull())
        width += symbolSize + (option.text.isEmpty() ? 0 : iconSpacing);
    return width;
}

void PressableButtonStyle::drawLabel(QPainter& painter, const QStyleOptionButton& option, const QRectF& area,
                                     const QColor& color, const QFont& font, double symbolSize,
                                     Typography::Weight symbolWeight)
{
    // Capping the width at the area's width keeps an overlong label starting at the area's left
    // edge instead of outside it.
    const double width = std::min(labelWidth(option, font, symbolSize), area.width());
    double x = area.center().x() - width / 2;
    if (!option.icon.isNull()) {
        const QRectF box(x, area.center().y() - symbolSize / 2, symbolSize, symbolSize);
        const QString symbol = Symbols::symbolName(option.icon);
        // Icons without a symbol name are painted as they are; named symbols are redrawn in
        // `color`.
        if (symbol.isEmpty())
            option.icon.paint(&painter, box.toAlignedRect());
        else
            Symbols::paint(painter, box, symbol, color, symbolWeight);
        x += symbolSize + iconSpacing;
    }
    if (option.text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    // The text spans from after the icon to the area's right edge, and elision cuts it to that
    // width.
    const QRectF textArea(x, area.top(), area.right() - x, area.height());
    const QString shown = QFontMetricsF(font).elidedText(option.text, Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
