#pragma once

#include "ui/AppColor.h"

#include <QWidget>

class KitText;
class QHBoxLayout;
class SymbolImage;
class TimerService;

// The shared frame of the two timer banners: a symbol, a message of at most two lines, a flexible
// space and the banner's controls, on a rounded rectangle tinted with the banner colour.
class PromptBanner : public QWidget
{
    Q_OBJECT

public:
    QString message() const;

protected:
    PromptBanner(TimerService& timer, const QString& symbol, const AppColor& symbolColor, const QColor& color,
                 double fillOpacity, double borderOpacity, QWidget* parent);

    void setMessage(const QString& message);
    void addControl(QWidget* control);
    TimerService& timer() const { return m_timer; }

    void paintEvent(QPaintEvent* event) override;

private:
    TimerService& m_timer;
    QColor m_color;
    double m_fillOpacity;
    double m_borderOpacity;
    KitText* m_message;
    QHBoxLayout* m_row;
};
