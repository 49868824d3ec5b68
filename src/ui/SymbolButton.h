#pragma once

#include "ui/AppColor.h"
#include "ui/Typography.h"

#include <QAbstractButton>

// A borderless button that is only a symbol, sized for text of `fontSize`; dimmed while pressed.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(const QString& symbolName, double fontSize, Typography::Weight weight, const AppColor& color,
                 QWidget* parent = nullptr);

    QString symbolName() const { return m_symbolName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    double m_fontSize;
    Typography::Weight m_weight;
    AppColor m_color;
};
