/*
 * Checks the PDF files InvoicePDFRenderer writes by reading them back with command-line PDF tools
 * wrapped in PopplerTools: page sizes, per-page text, embedded images and document information.
 * Each test renders a sample model to the test output folder or a temporary directory. It compares
 * the result with what makePages predicts for the same model. Further tests cover writing the
 * file: replacing an existing one, and failing with a FileError on an unwritable location or a
 * full disk while the old file survives. The rest cover the file names and the folder used for
 * invoice copies.
 */
#include "InvoiceSamples.h"
#include "invoicing/FileError.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "invoicing/InvoicePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"
#include "PopplerTools.h"

using namespace PopplerTools;

namespace {

// Text extraction breaks the letter-spaced captions into pieces at some of their gaps (it reads a
// gap of a tenth of the font size as a word break), so they are compared without blanks.
QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Creates the test output folder on each call, which has no effect when it already exists, and
// returns name inside it.
QString outputPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT));
    return QStringLiteral(PELLWICK_TEST_OUTPUT "/") + name;
}

} // namespace

class InvoicePDFRendererTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageCountAndExactSize_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("size");
        // Sizes are in PDF points, as pageSizes reports them: 612 × 792 for letter and 595 × 842
        // for A4.
        QTest::newRow("letter, one page") << PaperSize::letter << 2 << 2 << 1 << QStringLiteral("612 x 792");
        QTest::newRow("a4, one page") << PaperSize::a4 << 2 << 2 << 1 << QStringLiteral("595 x 842");
        QTest::newRow("letter, three pages") << PaperSize::letter << 6 << 10 << 3 << QStringLiteral("612 x 792");
        QTest::newRow("a4, three pages") << PaperSize::a4 << 6 << 10 << 3 << QStringLiteral("595 x 842");
    }

    void pageCountAndExactSize()
    {
        QFETCH(PaperSize, paper);
        QFETCH(int, projects);
        QFETCH(int, entries);
        QFETCH(int, pages);
        QFETCH(QString, size);
        const InvoiceRenderModel model = InvoiceSamples::model(projects, entries);
        // The page count makePages predicts must match the file, with every page at the paper's
        // exact size.
        QCOMPARE(makePages(model).size(), pages);
        // The file name carries the paper and the page count, so each data row writes its own
        // file.
        const QString pdf = outputPath(QStringLiteral("pages-%1-%2.pdf").arg(rawValue(paper)).arg(pages));
        InvoicePDFRenderer::renderInvoicePDF(model, paper, pdf);
        QCOMPARE(pageSizes(pdf), QStringList(pages, size));
    }

    // The three-page invoice: header only on page 1, totals only on page 3, a counter on each.
    void textsOnEachPage()
    {
        InvoiceRenderModel model = InvoiceSamples::model(6, 10);
        model.logo = InvoiceSamples::logo();
        QCOMPARE(makePages(model).size(), 3);
        const QString pdf = outputPath(QStringLiteral("three-pages.pdf"));
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, pdf);

        // Page 1 holds the header texts, the first rows and the counter; captions are compared
        // without blanks, so BILL TO is matched as BILLTO.
        const QString first = pageText(pdf, 1);
        for (const char* text :
             {"INVOICE", "INV-2026-014", "Issued Mar 31, 2026", "Due Apr 14, 2026", "Harbor Lane Studio",
              "12 Harbor Lane", "Portland, ME 04101", "billing@harborlane.example", "Tax ID: US-94-1234567",
              "Northwind Traders", "Mar 1, 2026 \u2013 Mar 31, 2026", "Project 1", "Entry 1.1 design review",
              "$1,500.00", "Page 1 of 3"})
            QVERIFY2(first.contains(QString::fromUtf8(text)), text);
        for (const char* caption : {"BILLTO", "PERIOD", "DESCRIPTION", "HOURS", "RATE", "AMOUNT"})
            QVERIFY2(withoutBlanks(first).contains(QLatin1String(caption)), caption);
        // Subtotal belongs to the closing block, which only the last page carries.
        QVERIFY(!first.contains(QStringLiteral("Subtotal")));

        const QString second = pageText(pdf, 2);
        QVERIFY(second.contains(QStringLiteral("Page 2 of 3")));
        QVERIFY(withoutBlanks(second).contains(QStringLiteral("DESCRIPTION")));
        // The middle page repeats the column headers but has no header, no closing block and no
        // other page's counter; Page1of and Page3of are matched without blanks.
        for (const char* text : {"INVOICE", "BILLTO", "Subtotal", "NOTES", "PAYMENT", "Page1of", "Page3of"})
            QVERIFY2(!withoutBlanks(second).contains(QLatin1String(text)), text);

        const QString third = pageText(pdf, 3);
        // The last page carries the totals, notes, payment and the last project row.
        for (const char* text :
             {"Subtotal", "$18,000.00", "VAT (20%)", "$3,600.00", "Total", "$21,600.00", "Thank you for your business.",
              "IBAN DE89 3704 0044 0532 0130 00", "Page 3 of 3", "Project 6"})
            QVERIFY2(third.contains(QString::fromUtf8(text)), text);
        for (const char* caption : {"NOTES", "PAYMENT"})
            QVERIFY2(withoutBlanks(third).contains(QLatin1String(caption)), caption);
        QVERIFY(!withoutBlanks(third).contains(QStringLiteral("BILLTO")));

        // pdfimages -list prints one line per image with page, image number, type, width and
        // height; the pattern requires an image on page 1 stored at 400 × 100 pixels, larger than
        // the 160 × 44 pt box it is drawn in.
        const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        static const QRegularExpression logoLine(QStringLiteral("^\\s*1\\s+\\d+\\s+image\\s+400\\s+100\\s"),
                                                 QRegularExpression::MultilineOption);
        QVERIFY2(images.contains(logoLine), qPrintable(images));
    }

    // Names, e-mails and the tax ID take the lines they need: the PDF holds each of them whole,
    // and every row and the totals still come out.
    void longNamesAreWhole_data() { InvoiceSamples::addPapersAndLogos(); }

    void longNamesAreWhole()
    {
        QFETCH(PaperSize, paper);
        QFETCH(bool, logo);
        // Long names on the sample model, rendered for each paper and logo case.
        InvoiceRenderModel model = InvoiceSamples::withLongNames(InvoiceSamples::model(4, 5));
        if (logo)
            model.logo = InvoiceSamples::logo();
        const QString pdf = outputPath(
            QStringLiteral("long-names-%1%2.pdf").arg(rawValue(paper), logo ? QStringLiteral("-logo") : QString()));
        InvoicePDFRenderer::renderInvoicePDF(model, paper, pdf);
        // The file has as many pages as makePages predicts, even with the taller header.
        const int pages = static_cast<int>(makePages(model).size());
        QCOMPARE(pageSizes(pdf).size(), pages);

        // Blanks are stripped on both sides, since wrapping puts line breaks where the text had
        // spaces.
        const QString first = withoutBlanks(pageText(pdf, 1));
        for (const QString& text :
             QStringList{model.business.name, model.business.email, QStringLiteral("Tax ID: ") + model.business.taxID,
                         model.billTo.name, model.billTo.email})
            QVERIFY2(first.contains(withoutBlanks(text)), qPrintable(text));
        // With the text of all pages together, nothing is cut with an ellipsis, and the last entry
        // row and the totals still appear.
        QString all;
        for (int page = 1; page <= pages; ++page)
            all += pageText(pdf, page);
        QVERIFY(!all.contains(QStringLiteral("\u2026")));
        for (const char* text : {"Project 4", "Entry 4.5 design review", "$21,600.00", "Thank you for your business."})
            QVERIFY2(all.contains(QString::fromUtf8(text)), text);
    }

    // User texts are plain text: markup and ampersands come out as typed.
    void userTextIsPlain()
    {
        InvoiceRenderModel model = InvoiceSamples::model(1, 1);
        model.billTo.name = QStringLiteral("<b>Bold</b> & <i>Co</i>");
        // The line feed inside the notes comes out as a space, as the extracted text below shows,
        // and the tags stay literal.
        model.rows[1].notes = QStringLiteral("<img src=\"x\"> line one\nline two");
        const QString pdf = outputPath(QStringLiteral("plain-text.pdf"));
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, pdf);
        const QString text = pageText(pdf, 1);
        QVERIFY(text.contains(QStringLiteral("<b>Bold</b> & <i>Co</i>")));
        QVERIFY(text.contains(QStringLiteral("<img src=\"x\"> line one line two")));
    }

    // Over-long texts are cut or wrapped inside the page; the document keeps its page count.
    void longTexts()
    {
        InvoiceRenderModel model = InvoiceSamples::model(3, 4);
        const QString word = QStringLiteral("Supercalifragilistic");
        QStringList lines;
        // Twelve address lines each longer than the column, then a name of 20 words, a name of 20
        // words without spaces, an invoice number of ten parts joined by slashes, and a very long
        // row name and notes.
        for (int i = 0; i < 12; ++i)
            lines.append(
                QStringLiteral("Address line %1 of a very long address that keeps going past the column").arg(i + 1));
        model.business.address = lines.join(QLatin1Char('\n'));
        model.business.name = QStringList(20, word).join(QLatin1Char(' '));
        model.billTo.name = QStringList(20, word).join(QString());
        model.number = QStringList(10, QStringLiteral("INV-2026-0001")).join(QLatin1Char('/'));
        model.rows[0].name = QStringList(20, word).join(QLatin1Char(' '));
        model.notes = QStringList(30, QStringLiteral("A note that fills a line.")).join(QLatin1Char(' '));
        const QString pdf = outputPath(QStringLiteral("long-texts.pdf"));
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::a4, pdf);
        const int pages = static_cast<int>(makePages(model).size());
        QCOMPARE(pageSizes(pdf).size(), pages);
        const QString first = pageText(pdf, 1);
        // The twelfth address line still starts on page 1, while some text there is cut with an
        // ellipsis; the last page's counter shows the full count, Page N of N.
        QVERIFY(first.contains(QStringLiteral("Address line 12 of")));
        QVERIFY(first.contains(QStringLiteral("\u2026")));
        QVERIFY(pageText(pdf, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));
    }

    // No document information (Qt names itself as the producer and adds the time of writing),
    // and the file stays whole: every cross-reference entry still points at its object. Also for
    // a document long enough to reach the disk in many pieces.
    void noDocumentInformation_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("entries");
        QTest::newRow("one page") << 1 << 0;
        QTest::newRow("72 pages") << 40 << 60;
    }

    void noDocumentInformation()
    {
        QFETCH(int, projects);
        QFETCH(int, entries);
        const QString pdf = outputPath(QStringLiteral("no-information-%1.pdf").arg(projects));
        InvoicePDFRenderer::renderInvoicePDF(InvoiceSamples::model(projects, entries), PaperSize::a4, pdf);
        // pdfinfo lists Pages, and lists the other keys only when the document carries them.
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.contains(QStringLiteral("Pages:")));
        for (const char* key : {"Title:", "Creator:", "Producer:", "CreationDate:"})
            QVERIFY2(!info.contains(QLatin1String(key)), qPrintable(info));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The raw bytes must not name an information dictionary at all.
        for (const char* key : {"/Info", "/Producer", "/CreationDate"})
            QVERIFY2(!bytes.contains(key), key);

        // In the last cross-reference table, the line after xref is the subsection header (first
        // object number and count). Each further line is a 20-byte entry whose first 10 digits are
        // a byte offset, ending in n for an object in use.
        const qsizetype table = bytes.lastIndexOf("\nxref\n");
        QVERIFY(table > 0);
        // Skips the six bytes of line feed, xref and line feed and reads up to trailer, treating
        // the block as one subsection.
        const QList<QByteArray> lines = bytes.mid(table + 6, bytes.indexOf("trailer", table) - table - 6).split('\n');
        const int first = lines.at(0).split(' ').at(0).toInt();
        int checked = 0;
        // Line i is entry i − 1 of the subsection, hence object first + i − 1; entries not ending
        // in n are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (!lines.at(i).endsWith("n "))
                continue;
            const QByteArray object = QByteArray::number(first + i - 1) + " 0 obj";
            // At each in-use offset the file must read N 0 obj; for example, with first 0, the
            // sixth entry's offset must hold 5 0 obj.
            QVERIFY2(bytes.mid(lines.at(i).left(10).toLongLong(), object.size()) == object, object);
            ++checked;
        }
        // More than ten objects must be checked, so a nearly empty table cannot pass.
        QVERIFY(checked > 10);
    }

    void replacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A non-PDF file at the target path; after rendering, it must read as a one-page A4 PDF.
        old.write("old content");
        old.close();
        InvoicePDFRenderer::renderInvoicePDF(InvoiceSamples::model(1, 0), PaperSize::a4, pdf);
        QCOMPARE(pageSizes(pdf), QStringList{QStringLiteral("595 x 842")});
    }

    // A file that cannot be written is a file error, not a fault of the drawing.
    void unwritableLocationFails()
    {
        QTemporaryDir dir;
        // The folder does not exist inside the fresh temporary directory, so the file cannot be
        // created.
        const QString pdf = dir.filePath(QStringLiteral("missing-folder/invoice.pdf"));
        try {
            InvoicePDFRenderer::renderInvoicePDF(InvoiceSamples::model(1, 0), PaperSize::letter, pdf);
            QFAIL("no error");
        } catch (const FileError& error) {
            // The message joins a general sentence with the system's reason and names only the
            // file name, in curly quotes.
            QCOMPARE(error.message(),
                     QStringLiteral("Could not create the PDF file. Couldn't save \u201cinvoice.pdf\u201d: "
                                    "No such file or directory."));
        }
        // The failure leaves no file behind.
        QVERIFY(!QFile::exists(pdf));
    }

    // The PDF goes to the disk as its pages are drawn, into a file that takes the name only when
    // complete: a disk that fills up at the end or half-way through a long document keeps the old
    // file as it was.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("halfWay");
        QTest::newRow("at the end") << 3 << 0 << false;
        QTest::newRow("half-way") << 40 << 60 << true;
    }

    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(int, projects);
        QFETCH(int, entries);
        QFETCH(bool, halfWay);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
        const InvoiceRenderModel model = InvoiceSamples::model(projects, entries);
        // The full document is rendered once, only to learn its size in bytes.
        InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, pdf);
        const qint64 whole = QFileInfo(pdf).size();
        // Then a small A4 invoice becomes the old file whose bytes must survive.
        InvoicePDFRenderer::renderInvoicePDF(InvoiceSamples::model(1, 0), PaperSize::a4, pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        file.close();
        try {
            // The limit is one byte short of the whole document, so the write fails at its very
            // end, or half of it, so it fails mid-way; it lives only inside the try block.
            FileSizeLimit limit(halfWay ? whole / 2 : whole - 1);
            InvoicePDFRenderer::renderInvoicePDF(model, PaperSize::letter, pdf);
            QFAIL("no error");
        } catch (const FileError& error) {
            // The FileError's message includes the limit's own message.
            QVERIFY2(error.message().contains(FileSizeLimit::message()), error.what());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old file is unchanged byte for byte, and the folder, hidden files included, holds
        // only that file: no partial or temporary file remains.
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"invoice.pdf"});
    }

    void pdfFileName_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // Slashes, colons, backslashes and control characters, NUL included, each become a hyphen;
        // dots are kept, so ../ turns into ..- and no path separator survives.
        QTest::newRow("slash then colon") << QStringLiteral("INV/2026:7") << QStringLiteral("INV-2026-7.pdf");
        QTest::newRow("plain") << QStringLiteral("INV-2026-001") << QStringLiteral("INV-2026-001.pdf");
        QTest::newRow("no way up") << QStringLiteral("../../etc/passwd") << QStringLiteral("..-..-etc-passwd.pdf");
        QTest::newRow("control characters") << QStringLiteral("A\nB\tC") + QChar(0) << QStringLiteral("A-B-C-.pdf");
        QTest::newRow("backslash") << QStringLiteral("A\\B") << QStringLiteral("A-B.pdf");
        // Names are capped at 255 bytes with the extension: 251 x's plus .pdf. With the three-byte
        // euro sign, 84 characters plus .pdf would be 256 bytes, so 83 remain.
        QTest::newRow("long") << QString(400, QLatin1Char('x'))
                              << QString(251, QLatin1Char('x')) + QStringLiteral(".pdf");
        // Three-byte characters: 83 of them plus ".pdf" are 253 bytes.
        QTest::newRow("long, multibyte") << QString(200, QChar(0x20AC))
                                         << QString(83, QChar(0x20AC)) + QStringLiteral(".pdf");
    }

    void pdfFileName()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QCOMPARE(InvoicePDFRenderer::pdfFileName(number), name);
    }

    void copyGoesIntoTheInvoicesFolder()
    {
        // The Invoices folder under the generic data location must not exist yet;
        // invoicesFolderURL creates it and returns its path.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/Pellwick/Invoices");
        QVERIFY(!QDir(folder).exists());
        QCOMPARE(InvoicePDFRenderer::invoicesFolderURL(), folder);
        QVERIFY(QDir(folder).exists());
        // invoiceCopyPath joins that folder with the name pdfFileName builds, so INV/2026:7
        // becomes INV-2026-7.pdf.
        QCOMPARE(InvoicePDFRenderer::invoiceCopyPath(QStringLiteral("INV/2026:7")),
                 folder + QStringLiteral("/INV-2026-7.pdf"));
    }
};

QTEST_MAIN(InvoicePDFRendererTest)
#include "tst_invoicepdfrenderer.moc"
