#pragma once

#include <QWidget>

class QHBoxLayout;
class QLineEdit;

// The inset look of the panel's text fields: a rounded rectangle of radius 9 filled with the
// primary colour at 6 % and outlined by a `hairline` stroke, around a row holding a borderless
// field in the callout font.
class FieldFrame : public QWidget
{
    Q_OBJECT

public:
    FieldFrame(QLineEdit* field, const QMargins& padding, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QHBoxLayout* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFieldColors();

    QLineEdit* m_field;
    QHBoxLayout* m_row;
};
