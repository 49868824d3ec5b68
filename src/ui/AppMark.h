#pragma once

#include <QWidget>

// The application's icon at `size` by `size`: the "AppIcon" image of the resources, or the
// application's window icon where there is none.
class AppMark : public QWidget
{
    Q_OBJECT

public:
    explicit AppMark(double size, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};
