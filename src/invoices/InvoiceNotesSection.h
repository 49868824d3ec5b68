#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Invoice.h"

#include <QWidget>

class GrowingTextEdit;
class KitText;

// The detail's "Notes on invoice": a field of 2 to 5 lines holding at most 600 user-perceived
// characters, with its counter. Every change is cut to the limit and saved at once.
class InvoiceNotesSection : public QWidget
{
    Q_OBJECT

public:
    InvoiceNotesSection(const ScreenEnvironment& environment, InvoicePtr invoice, QWidget* parent = nullptr);

    // Shows the stored notes unless the field already holds them.
    void refresh();

    GrowingTextEdit* field() const { return m_field; }
    QString counterText() const;

private:
    void takeEdit();

    ScreenEnvironment m_environment;
    InvoicePtr m_invoice;
    GrowingTextEdit* m_field;
    KitText* m_counter;
};
