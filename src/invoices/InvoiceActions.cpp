#include "invoices/InvoiceActions.h"

#include "invoices/InvoiceDetail.h"
#include "invoicing/FileError.h"
#include "invoicing/InvoiceBuilder.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoiceRenderSource.h"
#include "model/ProfileStore.h"
#include "model/StoreError.h"
#include "platform/FreedMemory.h"
#include "platform/gui/DesktopServices.h"
#include "ui/ProgressDialog.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <algorithm>

namespace {

const QString pdfFilter = QStringLiteral("PDF (*.pdf)");

// Entries copied between two looks at the clock.
constexpr size_t copyChunk = 64;

// What `invoice`'s document is made from with `profile`, its entries copied a piece per
// event-loop turn so that a million of them never hold up the windows; none when the program
// quit first. The windows take no input meanwhile, so nothing edits the invoice.
std::optional<InvoiceRenderSource> copySource(const InvoicePtr& invoice, const BusinessProfile& profile,
                                              ProgressDialog& progress)
{
    InvoiceRenderSource source = makeRenderSource(*invoice, profile, std::nullopt, RenderItems::leftOut);
    source.items.reserve(invoice->entries().size());
    size_t copied = 0;
    const bool copiedAll = progress.runInPieces([&](const QDeadlineTimer& deadline) {
        const auto& entries = invoice->entries();
        do {
            const size_t end = std::min(entries.size(), copied + copyChunk);
            InvoiceCalculator::appendCalculatorItems(source.items, {entries.data() + copied, end - copied});
            copied = end;
        } while (copied < entries.size() && !deadline.hasExpired());
        return copied == entries.size();
    });
    if (!copiedAll)
        return std::nullopt;
    return source;
}

// Runs steps that write documents on a worker, with the busy dialog when they take long: the
// message of a failed PDF or invoices folder, else none.
template <class Steps>
std::optional<QString> writeDocuments(ProgressDialog& progress, Steps steps)
{
    try {
        progress.run([&steps] {
            steps();
            giveBackFreedMemory();
        });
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

std::optional<InvoiceActions::Message> InvoiceActions::exportPDF(QWidget* parent) const
{
    const QString path = m_environment.desktop.askSavePath(parent, DesktopServices::FileKind::pdf,
                                                           InvoiceDetail::proposedExportName(*m_invoice), {pdfFilter});
    if (path.isEmpty())
        return std::nullopt;
    // The worker gets copies only: the records stay on this thread. Nothing of this object is
    // used once the copying began, as the pane holding it may be gone by then; the window owns
    // the dialog.
    DesktopServices& desktop = m_environment.desktop;
    const BusinessProfile profile = m_environment.profiles.profile();
    const RegionSettings& formats = RegionSettings::current();
    const Calendar calendar = m_environment.calendar();
    ProgressDialog progress(QStringLiteral("Exporting\u2026"), parent ? parent->window() : nullptr);
    std::optional<InvoiceRenderSource> source = copySource(m_invoice, profile, progress);
    if (!source)
        return std::nullopt;
    const auto error = writeDocuments(progress, [&] {
        // The copy is freed there too, as soon as the model holds its priced lines: a million
        // items take a while to let go of.
        const InvoiceRenderModel model = makeRenderModel(InvoiceRenderSource(std::move(*source)), formats, calendar);
        InvoicePDFRenderer::renderInvoicePDF(model, profile.paperSize, path);
        InvoicePDFRenderer::renderInvoicePDF(model, profile.paperSize,
                                             InvoicePDFRenderer::invoiceCopyPath(model.number));
    });
    if (error)
        return Message{*error};
    // The export itself worked.
    if (!desktop.openFile(path))
        return Message{
            QStringLiteral("The PDF is saved in %1, but no program opened it.").arg(QDir::toNativeSeparators(path)),
            false};
    return std::nullopt;
}

std::optional<QString> InvoiceActions::revealPDF(QWidget* parent,
                                                 std::function<void(const QString& failure)> unrevealed) const
{
    // What was sent stays as it was sent.
    const bool rewrite = m_invoice->status() == InvoiceStatus::draft;
    DesktopServices& desktop = m_environment.desktop;
    const BusinessProfile profile = m_environment.profiles.profile();
    const RegionSettings& formats = RegionSettings::current();
    const Calendar calendar = m_environment.calendar();
    ProgressDialog progress(QStringLiteral("Exporting\u2026"), parent ? parent->window() : nullptr);
    std::optional<InvoiceRenderSource> source = copySource(m_invoice, profile, progress);
    if (!source)
        return std::nullopt;
    QString copy;
    const QPointer<QWidget> alive(parent);
    const auto error = writeDocuments(progress, [&] {
        InvoiceRenderSource copied = std::move(*source);
        copy = InvoicePDFRenderer::invoiceCopyPath(copied.number);
        if (rewrite || !QFile::exists(copy)) {
            const InvoiceRenderModel model = makeRenderModel(InvoiceRenderSource(std::move(copied)), formats, calendar);
            InvoicePDFRenderer::renderInvoicePDF(model, profile.paperSize, copy);
        }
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
        InvoiceBuilder(m_environment.context, m_environment.clock, m_environment.calendar()).deleteInvoice(m_invoice);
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
