#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The labels of a form's field rows: one column as wide as the longest of them, so the fields
// start in one line and no label is cut.
class FormLabelColumn : public QObject
{
    Q_OBJECT

public:
    explicit FormLabelColumn(QObject* parent = nullptr);

    void addLabel(QWidget* label);
    int width() const { return m_width; }

private:
    QList<QPointer<QWidget>> m_labels;
    int m_width = 0;
};
