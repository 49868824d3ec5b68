#pragma once

#include <QWidget>

// A widget drawn in a square of a fixed size, centred in whatever room it gets.
class SquareTile : public QWidget
{
    Q_OBJECT

public:
    explicit SquareTile(double size, QWidget* parent = nullptr);

    double tileSize() const { return m_size; }
    QSize sizeHint() const override;

protected:
    // The square, centred in the widget.
    QRectF tileFrame() const;

private:
    double m_size;
};
