#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One choice of a picker or pop-up menu: its title and the value it stands for.
struct PickerRow
{
    QString title;
    QVariant tag;
};

// The rows of a period picker: one per DateRangePreset in declared order, titled with the
// preset's title and tagged with the preset.
QList<PickerRow> presetPickerRows();
