#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Client.h"
#include "ui/SheetDialog.h"

class CurrencyPicker;
class FormRow;
class FormStepper;
class GrowingTextEdit;
class KitText;
class QLineEdit;
class ToggleSwitch;

// The sheet that creates a client (none given) or edits one: name, e-mail, address, currency,
// hourly rate and, optionally, payment terms of its own instead of the business profile's.
// Nothing reaches the store before Save. A client deleted elsewhere closes its sheet.
class ClientEditor : public SheetDialog
{
    Q_OBJECT

public:
    ClientEditor(const ScreenEnvironment& environment, const ClientPtr& client, QWidget* parent = nullptr);

    ClientPtr client() const { return m_client; }
    bool canSaveClient() const;
    void saveClient();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* emailField() const { return m_email; }
    GrowingTextEdit* addressField() const { return m_address; }
    CurrencyPicker* currencyPicker() const { return m_currency; }
    QLineEdit* rateField() const { return m_rate; }
    KitText* rateCaption() const { return m_rateCaption; }
    ToggleSwitch* customTermsSwitch() const { return m_customTerms; }
    FormStepper* dueDaysStepper() const { return m_dueDays; }
    QLineEdit* taxField() const { return m_tax; }
    FormRow* defaultsRow() const { return m_defaultsRow; }
    KitText* defaultsValue() const { return m_defaults; }

private:
    void loadClientFields();
    void refresh();
    void closeWhenClientGone();
    // The typed tax rate; an empty text counts as 0.
    std::optional<qint64> taxBasisPoints() const;

    ScreenEnvironment m_environment;
    ClientPtr m_client;
    QLineEdit* m_name;
    QLineEdit* m_email;
    GrowingTextEdit* m_address;
    CurrencyPicker* m_currency;
    QLineEdit* m_rate;
    KitText* m_rateCaption;
    ToggleSwitch* m_customTerms;
    FormStepper* m_dueDays;
    FormRow* m_dueDaysRow;
    QLineEdit* m_tax;
    FormRow* m_taxRow;
    KitText* m_defaults;
    FormRow* m_defaultsRow;
    QPushButton* m_save;
};
