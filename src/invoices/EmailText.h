#pragma once

#include <QString>

struct InvoiceRenderModel;

// The plain text "Copy Email Text" puts on the clipboard: a greeting to `clientName` ("there"
// when empty), the invoice's number, total and due date as the PDF shows them, the payment
// details and the sender's name when there are any. Lines end in a line feed, the last one not.
QString emailText(const InvoiceRenderModel& model, const QString& clientName);
