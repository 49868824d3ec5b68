#pragma once

#include "ui/MessageDialog.h"

// Asks before something is destroyed: a fixed title, an optional message, the destructive
// button and "Cancel". Escape and Return cancel; only a press of the destructive button confirms.
// Open it with open().
class ConfirmationDialog : public MessageDialog
{
    Q_OBJECT

public:
    ConfirmationDialog(const QString& title, const QString& message, const QString& actionTitle,
                       QWidget* parent = nullptr);

    QPushButton* actionButton() const { return m_action; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    // The destructive button was pressed; the dialog closes after this.
    void confirmed();

private:
    QPushButton* m_action;
    QPushButton* m_cancel;
};
