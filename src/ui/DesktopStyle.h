#pragma once

#include <QProxyStyle>

// The style of the native controls: Fusion, which draws with the application's palette, so
// fields, menus and forms follow the appearance. Dialog buttons carry no stock icons: without an
// icon theme those are the toolkit's dated fallbacks. Field outlines are drawn between the
// window and text colours, as Fusion's darkened window colour vanishes on a dark window, and a
// flat button shows the keyboard focus as the kit's controls do.
class DesktopStyle : public QProxyStyle
{
    Q_OBJECT

public:
    DesktopStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // The outline of a field on `palette`'s window.
    static QColor fieldOutline(const QPalette& palette);
};
