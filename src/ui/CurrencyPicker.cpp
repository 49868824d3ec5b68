#include "ui/CurrencyPicker.h"

#include "model/CurrencyCodes.h"

// With no placeholder, the first currency in the list starts chosen.
CurrencyPicker::CurrencyPicker(QWidget* parent) : ChoicePicker(std::nullopt, parent)
{
    QList<PickerRow> rows;
    for (const QString& code : currencyCodes())
        rows.append({currencyRowText(code, locale()), code});
    setRows(rows);
}

void CurrencyPicker::setCurrentCode(const QString& code)
{
    // A code that is not in the list gets a row; later calls find that row, so it is added only
    // once.
    if (indexOfTag(code) < 0)
        addItem(currencyRowText(code, locale()), code);
    setCurrentTag(code);
}
