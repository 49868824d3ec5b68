/*
 * Builds the confirmation on MessageDialog with a destructive button styled in crimson and a
 * cancel button.
 */
#include "ui/ConfirmationDialog.h"

#include "ui/GlowButtonStyle.h"

#include <QPushButton>

ConfirmationDialog::ConfirmationDialog(const QString& title, const QString& message, const QString& actionTitle,
                                       QWidget* parent)
    : MessageDialog(title, message, parent),
      m_action(addButton(actionTitle, QMessageBox::DestructiveRole)),
      m_cancel(addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole))
{
    GlowButtonStyle::apply(m_action, true, Palette::crimson());
    GlowButtonStyle::apply(m_cancel, false);
    // Cancel is both the default and the escape button, so neither Return nor Escape confirms.
    setDefaultButton(m_cancel);
    setEscapeButton(m_cancel);
    connect(m_action, &QPushButton::clicked, this, &ConfirmationDialog::confirmed);
}
