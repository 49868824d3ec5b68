/*
 * Builds the plain e-mail body from the render model's already formatted strings, so number, total
 * and due date read exactly as on the PDF. Empty strings in the list become the blank lines
 * between paragraphs.
 */
#include "invoices/EmailText.h"

#include "invoicing/InvoiceRenderModel.h"

#include <QStringList>

QString emailText(const InvoiceRenderModel& model, const QString& clientName)
{
    QStringList lines;
    lines << QStringLiteral("Hi ") + (clientName.isEmpty() ? QStringLiteral("there") : clientName) + QLatin1Char(',');
    lines << QString();
    lines << QStringLiteral("Please find attached invoice ") + model.number + QStringLiteral(" for ") + model.total +
                 QStringLiteral(", due ") + model.dueDate + QLatin1Char('.');
    if (!model.paymentInstructions.isEmpty())
        lines << QString() << QStringLiteral("Payment details:") << model.paymentInstructions;
    lines << QString() << QStringLiteral("Thank you!");
    if (!model.business.name.isEmpty())
        lines << model.business.name;
    return lines.join(QLatin1Char('\n'));
}
