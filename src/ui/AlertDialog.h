#pragma once

#include "ui/MessageDialog.h"

// An information alert: a fixed title, a message and `okAlertButton`. Open it with open(); as it
// deletes itself once closed, a QPointer to it is a screen's "alert shown" state and clears
// itself.
class AlertDialog : public MessageDialog
{
    Q_OBJECT

public:
    AlertDialog(const QString& title, const QString& message, QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};

// The "OK" button of an information alert: it only closes the alert, as Return and Escape do.
QPushButton* okAlertButton(QMessageBox& alert);
