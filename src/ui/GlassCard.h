#pragma once

#include "ui/KitContainer.h"

#include <QImage>
#include <optional>

// A resting card around one content widget: `surface` in a rounded rectangle of radius `corner`
// with a `hairline` border, the content inset by `padding` (none: 0), and with `shadow` a soft
// shadow below. The shadow needs room: a shadowed card keeps shadowMargins() around its shape.
class GlassCard : public KitContainer
{
    Q_OBJECT

public:
    explicit GlassCard(double corner = 16, std::optional<double> padding = std::nullopt, bool shadow = false,
                       QWidget* parent = nullptr);

    double corner() const { return m_corner; }
    std::optional<double> padding() const { return m_padding; }

    // Room around the card's shape for its shadow (zero without one).
    QMargins shadowMargins() const;
    // The card's shape inside the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMargins();

    double m_corner;
    std::optional<double> m_padding;
    bool m_shadow;
    QImage m_shadowImage;
};
