#include "invoices/InvoiceActions.h"

#include "invoices/InvoiceDetail.h"
#include "invoicing/FileError.h"
#include "invoicing/InvoiceBuilder.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "model/ProfileStore.h"
#include "model/StoreError.h"
#include "platform/gui/DesktopServices.h"
#include "ui/ProgressDialog.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

const QString pdfFilter = QStringLiteral("PDF (*.pdf)");

// Runs steps that write documents on a worker, with the busy dialog over `parent`'s window when
// they take long: the message of a failed PDF or invoices folder, else none. The window owns the
// dialog: `parent` may go while the steps run (another invoice selected).
template <class Steps> std::optional<QString> writeDocuments(QWidget* parent, Steps steps)
{
    try {
        ProgressDialog(QStringLiteral("Exporting\u2026"), parent ? parent->window() : nullptr).run(steps);
    } catch (const InvoicePDFRenderer::RenderError& error) {
        return QString::fromStdString(error.what());
    } catch (const FileError& error) {
        return QString::fromStdString(error.what());
    }
    return std::nullopt;
}

} // namespace

InvoiceActions::InvoiceActions(const ScreenEnvironment& environment, InvoicePtr invoice)
    : m_environment(environment), m_invoice(std::move(invoice))
{
}

InvoiceRenderSource InvoiceActions::renderSource() const
{
    return makeRenderSource(*m_invoice, m_environment.profiles.profile());
}

std::optional<QString> InvoiceActions::exportPDF(QWidget* parent) const
{
    const QString path =
        m_environment.desktop.askSavePath(parent, DesktopServices::FileKind::pdf,
                                          InvoiceDetail::proposedExportName(*m_invoice), {pdfFilter});
    if (path.isEmpty())
        return std::nullopt;
    // The worker gets copies only: the records stay on this thread. Nothing of this object is
    // used once it ran, as the pane holding it may be gone by then.
    DesktopServices& desktop = m_environment.desktop;
    const InvoiceRenderSource source = renderSource();
    const PaperSize paper = m_environment.profiles.profile().paperSize;
    const QLocale locale;
    const Calendar calendar = m_environment.calendar();
    const auto error = writeDocuments(parent, [&] {
        const InvoiceRenderModel model = makeRenderModel(source, locale, calendar);
        InvoicePDFRenderer::renderInvoicePDF(model, paper, path);
        InvoicePDFRenderer::renderInvoicePDF(model, paper, InvoicePDFRenderer::invoiceCopyPath(source.number));
    });
    if (error)
        return error;
    if (!desktop.openFile(path))
        return QStringLiteral("The PDF is saved in %1, but no program opened it.").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

std::optional<QString> InvoiceActions::revealPDF(QWidget* parent,
                                                 std::function<void(const QString& failure)> unrevealed) const
{
    // What was sent stays as it was sent.
    const bool rewrite = m_invoice->status() == InvoiceStatus::draft;
    DesktopServices& desktop = m_environment.desktop;
    const InvoiceRenderSource source = renderSource();
    const PaperSize paper = m_environment.profiles.profile().paperSize;
    const QLocale locale;
    const Calendar calendar = m_environment.calendar();
    QString copy;
    const QPointer<QWidget> alive(parent);
    const auto error = writeDocuments(parent, [&] {
        copy = InvoicePDFRenderer::invoiceCopyPath(source.number);
        if (rewrite || !QFile::exists(copy))
            InvoicePDFRenderer::renderInvoicePDF(makeRenderModel(source, locale, calendar), paper, copy);
    });
    if (error)
        return error;
    desktop.revealInFileManager(copy, alive, [copy, unrevealed = std::move(unrevealed)](bool shown) {
        if (!shown && unrevealed)
            unrevealed(QStringLiteral("No file manager opened. The PDF is in %1.").arg(QDir::toNativeSeparators(copy)));
    });
    return std::nullopt;
}

std::optional<QString> InvoiceActions::renumber(const QString& number) const
{
    const QString before = m_invoice->number();
    try {
        InvoiceBuilder(m_environment.context, m_environment.clock, m_environment.calendar())
            .renumberInvoice(m_invoice, number);
    } catch (const BuildError& error) {
        return error.message();
    } catch (const StoreError& error) {
        return error.message();
    }
    if (m_invoice->number() != before)
        removeCopy(before);
    return std::nullopt;
}

std::optional<QString> InvoiceActions::deleteInvoice() const
{
    const QString number = m_invoice->number();
    try {
        InvoiceBuilder(m_environment.context, m_environment.clock, m_environment.calendar())
            .deleteInvoice(m_invoice);
    } catch (const StoreError& error) {
        return error.message();
    }
    // Only once the invoice is gone: a failed delete keeps the copy of what may have been sent.
    removeCopy(number);
    return std::nullopt;
}

void InvoiceActions::removeCopy(const QString& number)
{
    try {
        QFile::remove(InvoicePDFRenderer::invoiceCopyPath(number));
    } catch (const FileError&) {
        // No folder, no copy.
    }
}
