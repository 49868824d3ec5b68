#pragma once

#include <QAbstractButton>

// One colour to choose in the project editor: a 22-point circle of the colour, ringed 2.5 points
// in the primary colour while it is the chosen one.
class ColorSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColorSwatch(const QString& hex, QWidget* parent = nullptr);

    QString hex() const { return m_hex; }
    // The ring's width: 2.5 while chosen, else 0.
    double ringWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
};
