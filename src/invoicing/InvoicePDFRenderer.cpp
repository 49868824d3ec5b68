#include "invoicing/InvoicePDFRenderer.h"

#include "invoicing/FileError.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/InvoicePageView.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace InvoicePDFRenderer {

namespace {

// Bytes of a file name on Linux file systems.
constexpr qsizetype maximumFileNameBytes = 255;

// Qt writes a document information dictionary (producer, creation date, empty title and creator)
// into every PDF and has no setting to leave it out. The invoice carries none: the trailer's
// reference and the dictionary are overwritten with blanks of the same length, so every offset of
// the cross-reference table stays right.
void removeDocumentInformation(QByteArray& pdf)
{
    const qsizetype trailer = pdf.lastIndexOf("\ntrailer");
    const QByteArray key = "/Info ";
    const qsizetype reference = trailer < 0 ? -1 : pdf.indexOf(key, trailer);
    const qsizetype referenceEnd = reference < 0 ? -1 : pdf.indexOf(" R", reference);
    if (referenceEnd < 0)
        return;
    const QByteArray object = pdf.mid(reference + key.size(), referenceEnd - reference - key.size());
    const QByteArray header = "\n" + object + " obj\n";
    const qsizetype start = pdf.indexOf(header);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf("endobj", start);
    const qsizetype body = start + header.size();
    if (end < 0 || end > trailer || end - body < 4)
        return;
    pdf.replace(body, end - body, QByteArray("null").leftJustified(end - body, ' '));
    pdf.replace(reference, referenceEnd + 2 - reference, QByteArray(referenceEnd + 2 - reference, ' '));
}

} // namespace

RenderError::RenderError(Kind kind, const QString& reason)
    : UserError(reason.isEmpty() ? QStringLiteral("Could not create the PDF file.")
                                 : QStringLiteral("Could not create the PDF file. ") + reason),
      m_kind(kind)
{
}

void renderInvoicePDF(const InvoiceRenderModel& model, PaperSize paper, const QString& path)
{
    // The document is made in memory and then written in one checked step, so a failure never
    // leaves a partial file in place of the old one.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(pointSize(paper), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw RenderError(RenderError::Kind::cannotCreateContext);
        const QList<InvoicePage> pages = makePages(model);
        for (const InvoicePage& page : pages) {
            if (page.index > 0)
                writer.newPage();
            InvoicePageView::printed(page, model, paper).paint(painter);
        }
        if (!painter.end())
            throw RenderError(RenderError::Kind::cannotCreateContext);
    }
    removeDocumentInformation(pdf);
    QString error;
    if (!AtomicFile::writeFile(path, pdf, &error))
        throw RenderError(RenderError::Kind::cannotCreateContext, error);
}

QString invoicesFolderURL()
{
    const QString folder = AppPaths::ensureSubfolder(QStringLiteral("Invoices"));
    if (!QFileInfo(folder).isDir())
        throw FileError(FileError::Code::fileWriteFailed,
                        QStringLiteral("Could not create the folder %1.").arg(folder));
    return folder;
}

QString pdfFileName(const QString& number)
{
    QString name = number;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    for (QChar& c : name) {
        if (c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    const QString suffix = QStringLiteral(".pdf");
    name.truncate(maximumFileNameBytes);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    // Shorten by whole characters (never splitting a surrogate pair) until the UTF-8 name fits.
    while (!name.isEmpty() && (name + suffix).toUtf8().size() > maximumFileNameBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name + suffix;
}

QString invoiceCopyPath(const QString& number)
{
    return invoicesFolderURL() + QLatin1Char('/') + pdfFileName(number);
}

} // namespace InvoicePDFRenderer
