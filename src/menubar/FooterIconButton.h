#pragma once

#include <QAbstractButton>

// A round 30-point footer button showing one symbol in the secondary colour, on the primary
// colour at 7 % (12 % while pressed) with a `hairline` outline.
class FooterIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    FooterIconButton(const QString& symbolName, const QString& label, QWidget* parent = nullptr);

    QString symbolName() const { return m_symbolName; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
};
