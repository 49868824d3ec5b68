#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Invoice.h"

#include <QWidget>

class DatePicker;
class ToggleSwitch;

// The detail's "Details": the issue and due dates, locked once the invoice is sent, and whether
// the PDF lists the entries under each line. Every change is saved at once.
class InvoiceDetailsSection : public QWidget
{
    Q_OBJECT

public:
    InvoiceDetailsSection(const ScreenEnvironment& environment, InvoicePtr invoice, QWidget* parent = nullptr);

    // Shows the invoice's values and whether its dates are locked.
    void refresh();

    DatePicker* issuedPicker() const { return m_issued; }
    DatePicker* duePicker() const { return m_due; }
    ToggleSwitch* entryDetailsSwitch() const { return m_entryDetails; }

private:
    ScreenEnvironment m_environment;
    InvoicePtr m_invoice;
    QWidget* m_dates;
    DatePicker* m_issued;
    DatePicker* m_due;
    ToggleSwitch* m_entryDetails;
};
