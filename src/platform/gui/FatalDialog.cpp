/*
 * A blocking critical message box, its text shown as plain text so nothing in it is read as
 * markup.
 */
#include "platform/gui/FatalDialog.h"

#include <QMessageBox>

void FatalDialog::show(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pellwick"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
