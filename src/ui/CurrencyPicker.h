#pragma once

#include "ui/ChoicePicker.h"

// The picker of a client's currency: one row per common ISO code ("EUR — Euro"), tagged with
// the code. A stored code that is not in the list gets a row of its own, so showing a client
// never changes its currency.
class CurrencyPicker : public ChoicePicker
{
    Q_OBJECT

public:
    explicit CurrencyPicker(QWidget* parent = nullptr);

    QString currentCode() const { return currentTag().toString(); }
    void setCurrentCode(const QString& code);
};
