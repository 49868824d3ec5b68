#pragma once

#include <QAbstractButton>

// A text that acts as a link ("Open Settings"): the accent colour, a pointing hand, underlined
// while the pointer is over it or it has the focus. A click or Space presses it.
class LinkButton : public QAbstractButton
{
    Q_OBJECT

public:
    LinkButton(const QString& text, const QFont& font, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
