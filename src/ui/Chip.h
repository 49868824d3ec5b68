#pragma once

#include "ui/AppColor.h"

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <optional>

// A small tinted capsule label: an optional symbol (8.5 points bold) 3 points before the text
// (10.5 points medium), both in the legible tint of `color`, on `color` at 13 % opacity; a colour
// with a dark and a light value follows the appearance. It keeps its full size unless it elides:
// then a layout may narrow it, its text ends at the last whole word that fits, and the capsule
// closes right after the "…" at the chip's right end, leaving the width the words did not use
// outside it.
class Chip : public QWidget
{
    Q_OBJECT

public:
    Chip(const QString& text, const QColor& color, const std::optional<QString>& icon = std::nullopt,
         QWidget* parent = nullptr);
    Chip(const QString& text, const AppColor& color, const std::optional<QString>& icon = std::nullopt,
         QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setColor(const AppColor& color);
    void setIcon(const std::optional<QString>& icon);
    void setElides(bool elides);
    // The text as drawn at the chip's width.
    QString shownText() const;
    // The capsule as drawn, in the chip's coordinates.
    QRectF capsule() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AppColor m_color;
    std::optional<QString> m_icon;
    bool m_elides = false;

    double textLeft() const;
};
