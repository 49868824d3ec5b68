#pragma once

#include "ui/AppColor.h"

#include <QIconEngine>
#include <optional>

// Draws one symbol, tinted with the colour of the appearance current at drawing time.
class SymbolIconEngine : public QIconEngine
{
public:
    // Without a colour the symbol takes the primary label colour (tertiary when disabled).
    SymbolIconEngine(const QString& name, std::optional<AppColor> color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    QString iconName() override;
    bool isNull() override;

private:
    QColor color(QIcon::Mode mode) const;

    QString m_name;
    std::optional<AppColor> m_color;
};
