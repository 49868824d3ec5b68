#pragma once

#include <QProxyStyle>

// The style of the native controls: Fusion, which draws with the application's palette, so
// fields, menus and forms follow the appearance. Dialog buttons carry no stock icons: without an
// icon theme those are the toolkit's dated fallbacks. Field outlines are drawn between the
// window and text colours, as Fusion's darkened window colour vanishes on a dark window; a flat
// button shows the keyboard focus as the kit's controls do; and a scroll bar's handle is a grey
// capsule on a flat groove, where Fusion's handle in the button colour is white on light grey.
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
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The outline of a field on `palette`'s window.
    static QColor fieldOutline(const QPalette& palette);
    // A scroll bar's groove and handle on `palette`'s window; the handle darker while hovered or
    // dragged.
    static QColor scrollGroove(const QPalette& palette);
    static QColor scrollHandle(const QPalette& palette, bool active);
};
