#pragma once

#include <QWidget>

// A row of page dots: the current page's is a wide capsule, the others small and faint.
class PageDots : public QWidget
{
    Q_OBJECT

public:
    PageDots(int count, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int page);
    // The width of each dot, in page order.
    QList<double> dotWidths() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count;
    int m_current = 0;
};
