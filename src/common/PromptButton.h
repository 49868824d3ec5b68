#pragma once

#include "ui/AppColor.h"

#include <QAbstractButton>

// A plain text button of the timer banners: 11.5 points semibold in an appearance-dependent
// colour, dimmed while pressed.
class PromptButton : public QAbstractButton
{
    Q_OBJECT

public:
    PromptButton(const QString& text, const AppColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppColor m_color;
};
