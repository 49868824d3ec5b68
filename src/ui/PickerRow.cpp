/*
 * Builds one picker row per DateRangePreset, titled with its raw value.
 */
#include "ui/PickerRow.h"

#include "model/DateRangePreset.h"

QList<PickerRow> presetPickerRows()
{
    QList<PickerRow> rows;
    for (DateRangePreset preset : allCases<DateRangePreset>())
        rows.append({rawValue(preset), QVariant::fromValue(preset)});
    return rows;
}
