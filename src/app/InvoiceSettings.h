#pragma once

#include "model/BusinessProfile.h"
#include "ui/AppBackground.h"

class FormStepper;
class ProfileStore;
class QComboBox;
class QLineEdit;
class SegmentedPicker;

// The "Invoices" tab: paper size, rounding, payment term, tax name and default tax rate of new
// invoices. Every change is stored at once.
class InvoiceSettings : public AppBackground
{
    Q_OBJECT

public:
    explicit InvoiceSettings(ProfileStore& profiles, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void taxTextDidChange(const QString& text);
    void refresh();

    ProfileStore& m_profiles;
    QComboBox* m_paperSize;
    SegmentedPicker* m_rounding;
    FormStepper* m_dueDays;
    QLineEdit* m_taxLabel;
    QLineEdit* m_taxText;
};
