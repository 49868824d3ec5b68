#pragma once

#include <QList>
#include <QWidget>
#include <utility>

class KitText;

// A client card's figures: cells of a value over its label sharing the width equally, 1-point
// `well` rules between them, on the primary colour at 3.5 % in a rounded rectangle.
class ClientFigureStrip : public QWidget
{
    Q_OBJECT

public:
    // Each cell as (value, label).
    explicit ClientFigureStrip(const QList<std::pair<QString, QString>>& cells, QWidget* parent = nullptr);

    QStringList values() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<KitText*> m_values;
};
