#pragma once

#include "common/ScreenEnvironment.h"
#include "invoices/NewInvoiceForm.h"
#include "model/LiveQuery.h"
#include "ui/SheetDialog.h"

#include <functional>

class ChoicePicker;
class DatePicker;
class FormRow;
class KitText;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The sheet in which a client's finished, unbilled time of a period becomes a new draft invoice:
// the expected number, the client, the period and the tax rate, the price worked out live, and
// "Create Invoice". Open it with open(); it deletes itself once closed.
class NewInvoiceSheet : public SheetDialog
{
    Q_OBJECT

public:
    // `initialClient` is preselected with all of its unbilled time; `onCreated` receives the
    // saved invoice just before the sheet closes.
    NewInvoiceSheet(const ScreenEnvironment& environment, const ClientPtr& initialClient,
                    std::function<void(const InvoicePtr&)> onCreated, QWidget* parent = nullptr);

    const NewInvoiceForm& form() const { return m_form; }

    // Prepares the defaults when the sheet first comes into view, before it shows: it is placed
    // at the size they give it.
    void setVisible(bool visible) override;

private:
    QWidget* makeWarningRow();
    QWidget* makePreviewCard();
    void pickClient(const QVariant& tag);
    void pickPreset(const QVariant& tag);
    void showClients();
    void showForm();
    void showPrice();
    void create();

    ScreenEnvironment m_environment;
    std::function<void(const InvoicePtr&)> m_onCreated;
    NewInvoiceForm m_form;
    LiveQuery<Client> m_clients;
    bool m_prepared = false;

    ChoicePicker* m_client;
    ChoicePicker* m_period;
    FormRow* m_fromRow;
    FormRow* m_throughRow;
    FormRow* m_datesRow;
    DatePicker* m_from;
    DatePicker* m_through;
    KitText* m_dates;
    QLineEdit* m_tax;
    KitText* m_rounding;
    QWidget* m_warning;
    QWidget* m_empty;
    QWidget* m_priced;
    QVBoxLayout* m_lines;
    QWidget* m_subtotalRow;
    QWidget* m_taxRow;
    KitText* m_subtotal;
    KitText* m_taxAmount;
    KitText* m_entryCount;
    KitText* m_total;
    KitText* m_error;
    QPushButton* m_create;
};
