#pragma once

#include <QWidget>

class QButtonGroup;

// A row of joined, exclusive buttons, one per choice: the segmented style of a picker.
class SegmentedPicker : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);

    // The selected segment, -1 for none.
    int currentIndex() const;
    // Selects without announcing it; -1 selects none.
    void setCurrentIndex(int index);
    QStringList titles() const { return m_titles; }

Q_SIGNALS:
    // The user picked segment `index`.
    void picked(int index);

private:
    QStringList m_titles;
    QButtonGroup* m_group;
};
