/*
 * Builds an information alert whose single OK button accepts it, is its default and its escape
 * button, and wears the highlighted glow style.
 */
#include "ui/AlertDialog.h"

#include "ui/GlowButtonStyle.h"

#include <QPushButton>

AlertDialog::AlertDialog(const QString& title, const QString& message, QWidget* parent)
    : MessageDialog(title, message, parent), m_ok(okAlertButton(*this))
{
}

QPushButton* okAlertButton(QMessageBox& alert)
{
    QPushButton* ok = alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    GlowButtonStyle::apply(ok, true);
    alert.setDefaultButton(ok);
    alert.setEscapeButton(ok);
    return ok;
}
