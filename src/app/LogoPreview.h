#pragma once

#include <QImage>
#include <QWidget>

// The stored logo as the business settings show it: scaled to fit 120 by 36 points, padded by 4
// on a white rounded card (white in both appearances, as on the printed page).
class LogoPreview : public QWidget
{
    Q_OBJECT

public:
    explicit LogoPreview(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // The size the image is drawn at.
    QSizeF imageSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
