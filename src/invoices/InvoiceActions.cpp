#include "invoices/InvoiceActions.h"

#include "invoicing/FileError.h"
#include "invoicing/InvoiceBuilder.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoiceRenderSource.h"
#include "model/ProfileStore.h"
#include "model/StoreError.h"
#include "platform/FreedMemory.h"
#include "platform/gui/DesktopServices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <algorithm>

namespace {

// Entries copied between two looks at the clock.
constexpr size_t copyChunk = 64;

// What `invoice`'s document is made from with `profile`, its entries copied a piece at a time
// through `pieces`, so that a million of them never hold up the windows; none when the program
// quit first. The windows take no input meanwhile, so nothing edits the invoice.
std::optional<InvoiceRenderSource> copySource(const InvoicePtr& invoice, const BusinessProfile& profile,
                                              const PieceRunner& pieces)
{
    InvoiceRenderSource source = makeRenderSource(*invoice, profile, std::nullopt, RenderItems::leftOut);
    source.items.reserve(invoice->entries().size());
    size_t copied = 0;
    const bool copiedAll = pieces([&](const QDeadlineTimer& deadline) {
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

// Runs steps that write documents through `worker`, then gives the memory they freed back.
template <class Steps>
void writeDocuments(const WriteRunner& worker, Steps steps)
{
    worker([&steps] {
        steps();
        giveBackFreedMemory();
    });
}

} // namespace

InvoiceActions::InvoiceActions(const ScreenEnvironment& environment, InvoicePtr invoice)
    : m_environment(environment), m_invoice(std::move(invoice))
{
}

std::optional<QString> InvoiceActions::exportPDF(const QString& path, const WriteRunner& worker,
                                                 const PieceRunner& pieces) const
{
    // The worker gets copies only: the records stay on this thread.
    const BusinessProfile profile = m_environment.profiles.profile();
    const RegionSettings& formats = RegionSettings::current();
    const Calendar calendar = m_environment.calendar();
    std::optional<InvoiceRenderSource> source = copySource(m_invoice, profile, pieces);
    if (!source)
        return std::nullopt;
    writeDocuments(worker, [&] {
        // The copy is freed there too, as soon as the model holds its priced lines: a million
        // items take a while to let go of.
        const InvoiceRenderModel model = makeRenderModel(InvoiceRenderSource(std::move(*source)), formats, calendar);
        InvoicePDFRenderer::renderInvoicePDF(model, profile.paperSize, path);
        // Drawn once: the copy is the user's file, byte for byte.
        InvoicePDFRenderer::writeInvoiceCopy(path, model.number);
    });
    // The export itself worked.
    if (!m_environment.desktop.openFile(path))
        return QStringLiteral("The PDF is saved in %1, but no program opened it.").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

void InvoiceActions::revealPDF(const WriteRunner& worker, const PieceRunner& pieces, QObject* context,
                               std::function<void(const QString& failure)> unrevealed) const
{
    // What was sent stays as it was sent.
    const bool rewrite = m_invoice->status() == InvoiceStatus::draft;
    const BusinessProfile profile = m_environment.profiles.profile();
    const RegionSettings& formats = RegionSettings::current();
    const Calendar calendar = m_environment.calendar();
    const QPointer<QObject> alive(context);
    std::optional<InvoiceRenderSource> source = copySource(m_invoice, profile, pieces);
    if (!source)
        return;
    QString copy;
    writeDocuments(worker, [&] {
        InvoiceRenderSource copied = std::move(*source);
        copy = InvoicePDFRenderer::invoiceCopyPath(copied.number);
        if (rewrite || !QFile::exists(copy)) {
            const InvoiceRenderModel model = makeRenderModel(InvoiceRenderSource(std::move(copied)), formats, calendar);
            InvoicePDFRenderer::renderInvoicePDF(model, profile.paperSize, copy);
        }
    });
    m_environment.desktop.revealInFileManager(copy, alive, [copy, unrevealed = std::move(unrevealed)](bool shown) {
        if (!shown && unrevealed)
            unrevealed(QStringLiteral("No file manager opened. The PDF is in %1.").arg(QDir::toNativeSeparators(copy)));
    });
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
