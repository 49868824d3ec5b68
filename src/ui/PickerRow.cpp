#include "ui/PickerRow.h"

#include "model/DateRangePreset.h"

QList<PickerRow> presetPickerRows()
{
    QList<PickerRow> rows;
    for (DateRangePreset preset : DateRangePresetText::allCases())
        rows.append({DateRangePresetText::title(preset), QVariant::fromValue(preset)});
    return rows;
}
