#pragma once

#include "ui/AppColor.h"
#include "ui/Typography.h"

#include <QWidget>

// A system symbol sized as it would sit in text of `fontSize`, in an appearance-dependent colour.
class SymbolImage : public QWidget
{
    Q_OBJECT

public:
    SymbolImage(const QString& name, double fontSize, Typography::Weight weight, const AppColor& color,
                QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setColor(const AppColor& color);
    void setFontSize(double fontSize);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    double m_fontSize;
    Typography::Weight m_weight;
    AppColor m_color;
};
