/*
 * Every label is fixed to the widest hint seen so far.
 */
#include "ui/FormLabelColumn.h"

#include <QWidget>
#include <algorithm>

FormLabelColumn::FormLabelColumn(QObject* parent) : QObject(parent) {}

void FormLabelColumn::addLabel(QWidget* label)
{
    m_labels.append(label);
    const int wanted = label->sizeHint().width();
    // A wider label refixes every label still alive; a narrower one just takes the current width.
    if (wanted > m_width) {
        m_width = wanted;
        // QPointer entries turn null when their label is deleted, so those are skipped.
        for (const QPointer<QWidget>& each : std::as_const(m_labels)) {
            if (each)
                each->setFixedWidth(m_width);
        }
        return;
    }
    label->setFixedWidth(m_width);
}
