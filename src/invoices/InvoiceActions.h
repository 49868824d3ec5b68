#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Invoice.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The document actions of the invoice detail on one invoice. Each returns the message of a
// failure the user should see, or none when it went through (or was cancelled).
class InvoiceActions
{
public:
    // What an action has to tell the user: the message of a failure, or a notice about one that
    // went through.
    struct Message
    {
        QString text;
        bool failed = true;

        friend bool operator==(const Message&, const Message&) = default;
    };

    InvoiceActions(const ScreenEnvironment& environment, InvoicePtr invoice);

    // Writes the PDF where the user chooses, then the copy in the invoices folder, then opens the
    // chosen file; with no program to open it, a notice says where the file is. What was written
    // before a failed step stays. The documents are made on a worker; a busy dialog over
    // `parent`'s window shows when that takes long. This object may be deleted meanwhile.
    std::optional<Message> exportPDF(QWidget* parent) const;
    // Shows the copy in the file manager, writing it first (as exportPDF does) for a draft or
    // when it is missing. The file manager answers later: `unrevealed` gets the message when
    // nothing showed the file, while `parent` lives.
    std::optional<QString> revealPDF(QWidget* parent,
                                     std::function<void(const QString& failure)> unrevealed = {}) const;
    // Gives a draft another number and drops the copy named after the old one.
    std::optional<QString> renumber(const QString& number) const;
    // Deletes the invoice, releasing its entries, then its copy.
    std::optional<QString> deleteInvoice() const;

private:
    // The copy of `number`'s PDF is removed; a missing folder or file is no failure.
    static void removeCopy(const QString& number);

    ScreenEnvironment m_environment;
    InvoicePtr m_invoice;
};
