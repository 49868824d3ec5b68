#pragma once

#include <QWidget>

class QHBoxLayout;

// The inset look of a text field: a rounded rectangle filled with the primary colour at a low
// opacity and outlined by a `hairline` stroke, around a row holding the field without a frame of
// its own, in the callout font. Takes a line field or a multi-line one. While the field has the
// focus the outline is the kit's focus ring, as around the other fields.
class FieldFrame : public QWidget
{
    Q_OBJECT

public:
    FieldFrame(QWidget* field, const QMargins& padding, double corner = 9, double fillOpacity = 0.06,
               QWidget* parent = nullptr);

    QWidget* field() const { return m_field; }
    QHBoxLayout* row() const { return m_row; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFieldColors();

    QWidget* m_field;
    QHBoxLayout* m_row;
    double m_corner;
    double m_fillOpacity;
};
