/*
 * Checks InvoicePreview's layout, drawing and caching. The geometry tests turn paper sizes and
 * column widths into page frames of known scale and spacing. pageMatchesThePDF renders the same
 * model to PDF with InvoicePDFRenderer and rasterises one page with the external pdftoppm tool. It
 * then compares that raster with the preview's own image of the page, using difference. The last
 * tests run the preview inside a scroll area and across appearances to check how many pages are
 * cached and that the page looks the same in light and dark.
 */
#include "../invoicing/InvoiceSamples.h"
#include "invoices/InvoicePreview.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "ui/Appearance.h"

#include <QApplication>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// How far two images of the same size are apart: the mean of every channel's absolute
// difference (0 to 255), and the share of pixels differing by more than a quarter.
struct Difference
{
    // Averaged over all three channels of all pixels, so one pixel off by 255 in a single channel
    // adds only 255 / (3 × pixels).
    double mean = 0;
    double farShare = 0;
};

// Expects both images to have the same size; the loops take the width and height from a alone.
// Converting both to RGB32 makes every scanline an array of QRgb whatever the source formats were.
Difference difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    qint64 far = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            // For one pixel with channel differences of 30, 0 and 90, d is 90, which is above 64,
            // so the pixel counts as far, and 120 is added to sum.
            const int d =
                std::max({std::abs(qRed(p[column]) - qRed(q[column])), std::abs(qGreen(p[column]) - qGreen(q[column])),
                          std::abs(qBlue(p[column]) - qBlue(q[column]))});
            sum += std::abs(qRed(p[column]) - qRed(q[column])) + std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
            far += d > 64;
        }
    }
    const double pixels = double(x.width()) * x.height();
    // The sum is divided by three times the pixel count, giving the mean per channel; far is
    // divided by the pixel count alone, giving a share from 0 to 1.
    return {sum / (3 * pixels), far / pixels};
}

} // namespace

class InvoicePreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("height");
        // The scale is the 430-point page width over the paper width in points. The height is the
        // paper height times that scale: 792 × 430 / 612 ≈ 556.5 for letter, and 842 × 430 / 595 =
        // 608.5 for A4.
        QTest::newRow("letter") << PaperSize::letter << 430.0 / 612 << 556.5;
        QTest::newRow("a4") << PaperSize::a4 << 430.0 / 595 << 608.5;
    }

    void geometry()
    {
        QFETCH(PaperSize, paper);
        QFETCH(double, scale);
        QFETCH(double, height);
        InvoicePreview preview(InvoiceSamples::model(6, 10), paper, 430);
        // The widget is resized to its own preferred height, so every frame fits and the check at
        // 267 is meaningful.
        preview.resize(600, preview.sizeHint().height());
        QCOMPARE(preview.scale(), scale);
        QCOMPARE(preview.pageCount(), 3);
        const QList<QRectF> frames = preview.pageFrames();
        QCOMPARE(frames.size(), 3);
        for (int i = 0; i < frames.size(); ++i) {
            QCOMPARE(frames[i].width(), 430.0);
            QVERIFY(std::abs(frames[i].height() - height) < 0.1);
            // Centred in the column, in page order, 16 points apart.
            QCOMPARE(frames[i].center().x(), 300.0);
            if (i > 0)
                QCOMPARE(frames[i].top() - frames[i - 1].bottom(), InvoicePreview::pageSpacing);
        }
        QVERIFY(preview.sizeHint().height() >= frames.last().bottom());
    }

    // In a column narrower than the pages want (a small window), the pages narrow with it, down
    // to 240 points, and the preview grows no wider than the column.
    void narrowColumnNarrowsThePages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("page");
        // With room to spare, the pages stay at the 430 points asked for. The narrow cases fit a
        // 32-point allowance: 330 − 32 = 298, and the minimum width of 272 is 240 + 32.
        QTest::newRow("room to spare") << 600 << 430.0;
        QTest::newRow("narrow") << 330 << 298.0;
        QTest::newRow("narrowest") << 100 << 240.0;
    }
    void narrowColumnNarrowsThePages()
    {
        QFETCH(int, width);
        QFETCH(double, page);
        InvoicePreview preview(InvoiceSamples::model(6, 10), PaperSize::letter, 430);
        QCOMPARE(preview.minimumSizeHint().width(), 272);
        // heightForWidth gives the height matching the new width, which the check at 290 compares
        // with the last frame's bottom.
        preview.resize(width, preview.heightForWidth(width));
        QCOMPARE(preview.scale(), page / 612);
        const QList<QRectF> frames = preview.pageFrames();
        QCOMPARE(frames.first().width(), page);
        QVERIFY(preview.height() >= frames.last().bottom());
        // Below the 272-point minimum the pages no longer shrink, so centring is only checked
        // where the column is wide enough.
        if (width >= preview.minimumSizeHint().width())
            QCOMPARE(frames.first().center().x(), width / 2.0);
    }

    // The page the preview shows at the PDF's scale is the PDF page as a PDF viewer draws it.
    void pageMatchesThePDF_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<int>("page");
        QTest::newRow("letter, first page") << PaperSize::letter << 0;
        QTest::newRow("a4, last page") << PaperSize::a4 << 2;
    }

    void pageMatchesThePDF()
    {
        QFETCH(PaperSize, paper);
        QFETCH(int, page);
        const InvoiceRenderModel model = InvoiceSamples::model(6, 10);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
        InvoicePDFRenderer::renderInvoicePDF(model, paper, pdf);
        QProcess raster;
        // A resolution of 144 dpi is twice PDF's 72 points per inch, so the raster holds two
        // pixels per point. -f and -l pick a single 1-based page, hence page + 1, and -singlefile
        // writes page.png without a page-number suffix.
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"), QString::number(page + 1),
                      QStringLiteral("-l"), QString::number(page + 1), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        // The test fails if pdftoppm cannot be started, runs longer than 30 seconds, or exits with
        // an error.
        QVERIFY(raster.waitForFinished(30000) && raster.exitCode() == 0);
        const QImage fromPDF(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!fromPDF.isNull());

        const InvoicePreview preview(model, paper, 430);
        const QImage shown = preview.pageImage(page, 1.0, 2.0);
        // The preview's image must match the raster's pixel size exactly before the pixel measure
        // is taken.
        QCOMPARE(shown.size(), fromPDF.size());
        const Difference d = difference(shown, fromPDF);
        qInfo() << "mean" << d.mean << "far" << d.farShare;
        QVERIFY2(d.mean < 1.5, qPrintable(QString::number(d.mean)));
        QVERIFY2(d.farShare < 0.01, qPrintable(QString::number(d.farShare)));

        // Another page's pixels are far apart: the measure sees a wrong page.
        const QImage other = preview.pageImage(page == 0 ? 1 : 0, 1.0, 2.0);
        // The other page must be more than three times as far from the raster, so the thresholds
        // above would notice a wrong page.
        QVERIFY(difference(other, fromPDF).mean > 3 * d.mean);
    }

    // Only pages in view are drawn, and only they keep their pixels.
    void drawsAndHoldsOnlyPagesInView()
    {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* preview = new InvoicePreview(InvoiceSamples::model(6, 10), PaperSize::letter, 430);
        area.setWidget(preview);
        area.resize(500, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Painting happens after exposure, so the count is polled until the first page has been
        // drawn.
        QTRY_COMPARE(preview->cachedPageCount(), 1);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        // Processing events lets the scroll move the widget before the synchronous repaint redraws
        // it.
        QApplication::processEvents();
        preview->repaint();
        QCOMPARE(preview->cachedPageCount(), 1);
        // Between two pages both are in view.
        area.verticalScrollBar()->setValue(int(preview->pageFrames()[1].bottom()) - 200);
        preview->repaint();
        QCOMPARE(preview->cachedPageCount(), 2);
    }

    void sameInDarkAndLight()
    {
        InvoicePreview preview(InvoiceSamples::model(2, 2), PaperSize::letter, 430);
        preview.resize(preview.sizeHint());
        applyAppearance(QStringLiteral("light"));
        const QImage light = preview.grab().toImage();
        applyAppearance(QStringLiteral("dark"));
        const QImage dark = preview.grab().toImage();
        applyAppearance(QStringLiteral("light"));
        // The page frame is inset by two pixels, so only the page's inside is compared and not its
        // border.
        const QRect page = preview.pageFrames().first().toAlignedRect().adjusted(2, 2, -2, -2);
        QCOMPARE(dark.copy(page), light.copy(page));
        // Two pixels below the page's top, the light image must be pure white, which shows the
        // region compared really is the page.
        QCOMPARE(light.pixelColor(page.center().x(), page.top() + 2), QColor(Qt::white));
    }
};

QTEST_MAIN(InvoicePreviewTest)
#include "tst_invoicepreview.moc"
