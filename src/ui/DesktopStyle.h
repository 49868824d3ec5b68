#pragma once

#include <QProxyStyle>

// The style of the native controls: Fusion, which draws with the application's palette, so
// fields, menus and forms follow the appearance. Dialog buttons carry no stock icons: without an
// icon theme those are the toolkit's dated fallbacks.
class DesktopStyle : public QProxyStyle
{
    Q_OBJECT

public:
    DesktopStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
