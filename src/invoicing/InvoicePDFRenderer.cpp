#include "invoicing/InvoicePDFRenderer.h"

#include "invoicing/FileError.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/InvoicePageView.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <utility>

namespace InvoicePDFRenderer {

namespace {

// Bytes of a file name on Linux file systems.
constexpr qsizetype maximumFileNameBytes = 255;

// Blanks of the same length as `bytes` from `at` on, "null" first where an object's body is blanked.
void blank(QByteArray& bytes, qsizetype at, qsizetype length, const QByteArray& start = {})
{
    bytes.replace(at, length, start.leftJustified(length, ' '));
}

// The PDF writer's bytes on their way to the atomic file a piece at a time, so a document of
// thousands of pages goes to the disk as it is drawn instead of into memory first.
//
// Qt writes a document information dictionary (producer, creation date, empty title and creator)
// into every PDF and has no setting to leave it out. The invoice carries none: the dictionary and
// the trailer's reference to it are overwritten with blanks of the same length, so every offset of
// the cross-reference table stays right. The dictionary is the first object Qt writes, so it lies
// in the first piece; the trailer ends the file, so it lies in the bytes held back to the end.
class PDFFileDevice : public QIODevice
{
public:
    explicit PDFFileDevice(AtomicFile& file) : m_file(file) { open(QIODevice::WriteOnly); }

    // Writes what is held, the trailer's reference blanked; false once any write failed.
    bool finish()
    {
        blankDictionary();
        const qsizetype trailer = m_held.lastIndexOf("\ntrailer");
        const QByteArray key = "/Info " + m_dictionary + " R";
        if (const qsizetype reference = m_held.indexOf(key, trailer); trailer >= 0 && reference >= 0)
            blank(m_held, reference, key.size());
        return writeHeld(m_held.size());
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_held.append(data, size);
        if (m_held.size() >= pieceSize + heldBack && !writeHeld(m_held.size() - heldBack))
            return -1;
        return size;
    }

private:
    static constexpr qsizetype pieceSize = 1 << 16;
    // Far more than the trailer takes.
    static constexpr qsizetype heldBack = 4096;

    void blankDictionary()
    {
        if (std::exchange(m_started, true))
            return;
        const qsizetype producer = m_held.indexOf("/Producer ");
        const qsizetype header = producer < 0 ? -1 : m_held.lastIndexOf(" obj\n", producer);
        const qsizetype line = header < 0 ? -1 : m_held.lastIndexOf('\n', header);
        const qsizetype end = producer < 0 ? -1 : m_held.indexOf("endobj", producer);
        if (line < 0 || end < 0)
            return;
        m_dictionary = m_held.mid(line + 1, header - line - 1);
        const qsizetype body = header + 5;
        blank(m_held, body, end - body, "null");
    }

    bool writeHeld(qsizetype bytes)
    {
        blankDictionary();
        const bool written = m_file.write(m_held.first(bytes));
        m_held.remove(0, bytes);
        return written;
    }

    AtomicFile& m_file;
    QByteArray m_held;
    bool m_started = false;
    // "1 0": the dictionary's object and generation.
    QByteArray m_dictionary;
};

// The PDF could not be written; `reason` says why, when that is known.
FileError cannotWrite(const QString& reason)
{
    return FileError(FileError::Code::fileWriteFailed,
                     reason.isEmpty() ? QStringLiteral("Could not create the PDF file.")
                                      : QStringLiteral("Could not create the PDF file. ") + reason);
}

} // namespace

void renderInvoicePDF(const InvoiceRenderModel& model, PaperSize paper, const QString& path)
{
    // The old file is replaced only once the whole document is written, so a failure never
    // leaves a partial file in its place. A page's rows get their texts as it is drawn.
    AtomicFile file(path);
    if (!file.open())
        throw cannotWrite(file.errorString());
    PDFFileDevice device(file);
    {
        QPdfWriter writer(&device);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(pointSize(paper), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw cannotWrite(file.errorString());
        const QList<PageSpan> pages = pageSpans(model);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            InvoicePageView::printed(makePage(model, pages, i), model, paper).paint(painter);
        }
        if (!painter.end())
            throw cannotWrite(file.errorString());
    }
    if (!device.finish() || !file.commit())
        throw cannotWrite(file.errorString());
}

void writeInvoiceCopy(const QString& pdf, const QString& number)
{
    QString error;
    if (!AtomicFile::copyFile(pdf, invoiceCopyPath(number), &error))
        throw cannotWrite(error);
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
