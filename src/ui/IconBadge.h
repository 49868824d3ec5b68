#pragma once

#include "ui/SquareTile.h"

#include <QColor>

// A neutral square badge of `size` with a symbol: `surfaceRaised` with a `hairlineStrong` border,
// corner radius 0.28 of the size, the symbol at 0.44 of the size in the primary label colour.
// `color` is kept for callers but does not change the drawing.
class IconBadge : public SquareTile
{
    Q_OBJECT

public:
    IconBadge(const QString& icon, const QColor& color, double size, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
};
