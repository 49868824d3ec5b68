#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Invoice.h"
#include "model/WriteRunner.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

// The document actions of the invoice detail on one invoice. They open no dialog: the pane asks
// where to write and shows the busy dialog whose runners the long work goes through. The
// writing actions let a UserError pass; the others return its message, none when they went
// through.
class InvoiceActions
{
public:
    InvoiceActions(const ScreenEnvironment& environment, InvoicePtr invoice);

    // Writes the PDF at `path`, then the copy in the invoices folder, then opens `path`: a notice
    // saying where the file is when no program opened it; none when one did or the program quit
    // first. What was written before a failed step stays. The entries are copied through
    // `pieces`, the documents made and written through `worker`.
    std::optional<QString> exportPDF(const QString& path, const WriteRunner& worker, const PieceRunner& pieces) const;
    // Shows the copy in the file manager, writing it first (as exportPDF does) for a draft or
    // when it is missing. The file manager answers later: `unrevealed` gets the message when
    // nothing showed the file, while `context` lives.
    void revealPDF(const WriteRunner& worker, const PieceRunner& pieces, QObject* context,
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
