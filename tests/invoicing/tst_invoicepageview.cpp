/*
 * Checks the geometry InvoicePageView computes for one page of a paginated model. Each test builds
 * a model from InvoiceSamples and splits it with makePages. It then inspects the Layout that
 * printed(page, model, paper).layout() returns. That layout holds named rectangles for the page
 * parts and a list of placed texts, each with its string, font and rectangle, which the helpers
 * search by exact string. The expected numbers follow from the constants in the assertions: 48 pt
 * margins, 22 pt from header to table, 17 pt column headers under a 1 pt rule, and 14 pt before
 * the closing block. The last test checks that paint() on a scaled painter reports the same layout
 * as layout().
 */
#include "InvoiceSamples.h"
#include "invoicing/InvoicePage.h"
#include "invoicing/InvoicePageView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using Layout = InvoicePageView::Layout;

// Paginates the whole model and lays out the page at index, so the split and the page numbering
// are the same as for the PDF; index must be within the page list.
Layout layoutOf(const InvoiceRenderModel& model, int index, PaperSize paper = PaperSize::letter)
{
    const QList<InvoicePage> pages = makePages(model);
    return InvoicePageView::printed(pages.at(index), model, paper).layout();
}

// Collects the strings of all placed texts, in the order the layout lists them.
QStringList textsOf(const Layout& layout)
{
    QStringList texts;
    for (const Layout::Text& text : layout.texts)
        texts.append(text.text);
    return texts;
}

// Returns the rectangle of the first text equal to text, or a null QRectF when none is placed,
// which tests use to show that a text is absent.
QRectF rectOf(const Layout& layout, const QString& text)
{
    for (const Layout::Text& item : layout.texts) {
        if (item.text == text)
            return item.rect;
    }
    return {};
}

} // namespace

class InvoicePageViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePageOrder()
    {
        const InvoiceRenderModel model = InvoiceSamples::model(2, 2);
        const Layout layout = layoutOf(model, 0);
        // Letter paper is 612 × 792 pt; with 48 pt margins the content is 612 − 96 = 516 wide.
        QCOMPARE(layout.page, QRectF(0, 0, 612, 792));
        QCOMPARE(layout.header.topLeft(), QPointF(48, 48));
        QCOMPARE(layout.header.width(), 516.0);
        QCOMPARE(layout.table.top(), layout.header.bottom() + 22);
        // Six rows on one page, well under the 12 that a single page carries with its closing
        // block.
        QCOMPARE(layout.rows.size(), 6);
        QCOMPARE(layout.columnHeaders.height(), 17.0);
        // The rule sits under the 17 pt column headers and the first row starts right below it, so
        // the rows fill the rest of the table rectangle.
        QCOMPARE(layout.tableRule, QRectF(48, layout.table.top() + 17, 516, 1));
        QCOMPARE(layout.rows.first().top(), layout.tableRule.bottom());
        QCOMPARE(layout.rows.last().bottom(), layout.table.bottom());
        QCOMPARE(layout.closingBlock.top(), layout.table.bottom() + 14);
        QCOMPARE(layout.closingRule.height(), 1.0);
        // The closing block stacks rule, totals, notes and payment downwards, and the footer
        // follows it; right edges and the footer bottom sit on the margins, 612 − 48 = 564 and 792
        // − 48 = 744.
        QVERIFY(layout.totals.top() > layout.closingRule.bottom());
        QCOMPARE(layout.totals.right(), 564.0);
        QVERIFY(layout.notes.top() > layout.totals.bottom());
        QVERIFY(layout.payment.top() > layout.notes.bottom());
        QVERIFY(layout.footer.top() > layout.closingBlock.bottom());
        QCOMPARE(layout.footer.right(), 564.0);
        QCOMPARE(layout.footer.bottom(), 792.0 - 48);
        // The page counter is the footer text, placed exactly in the footer rectangle.
        QCOMPARE(rectOf(layout, QStringLiteral("Page 1 of 1")), layout.footer);
    }

    void middleAndLastPages()
    {
        const InvoiceRenderModel model = InvoiceSamples::model(6, 10);
        // Three pages, so index 1 is a middle page: no header, the table starting at the top
        // margin, 34 rows as on the middle page of the 60-row split, and no totals.
        QCOMPARE(makePages(model).size(), 3);
        const Layout middle = layoutOf(model, 1);
        QVERIFY(middle.header.isNull());
        QCOMPARE(middle.table.top(), 48.0);
        QCOMPARE(middle.rows.size(), 34);
        QVERIFY(middle.closingBlock.isNull());
        QVERIFY(!textsOf(middle).contains(QStringLiteral("Subtotal")));
        QCOMPARE(rectOf(middle, QStringLiteral("Page 2 of 3")), middle.footer);

        // The last page repeats the column headers but not the header, and it is the only page
        // with the closing block.
        const Layout last = layoutOf(model, 2);
        QVERIFY(last.header.isNull());
        QVERIFY(!last.columnHeaders.isNull());
        QVERIFY(!last.closingBlock.isNull());
        QCOMPARE(rectOf(last, QStringLiteral("Page 3 of 3")), last.footer);
    }

    void lastPageWithoutRowsShowsNoTable()
    {
        // The rows just overflow a single page's room, as in the 13-row split, so the second page
        // has no rows.
        const InvoiceRenderModel model = InvoiceSamples::model(13, 0);
        const QList<InvoicePage> pages = makePages(model);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.last().rows.isEmpty());
        // Without rows, the table, its headers and its rule are left out, but the 14 pt gap before
        // the closing block is still measured from the top margin.
        const Layout layout = layoutOf(model, 1);
        QVERIFY(layout.columnHeaders.isNull());
        QVERIFY(layout.tableRule.isNull());
        QCOMPARE(layout.closingBlock.top(), 48.0 + 14);
        QVERIFY(!textsOf(layout).contains(QStringLiteral("DESCRIPTION")));
    }

    void noRowsStillShowsColumnHeaders()
    {
        // By contrast, the only page of an empty invoice still shows the column headers and the
        // rule, just no rows.
        InvoiceRenderModel model = InvoiceSamples::model(0, 0);
        const Layout layout = layoutOf(model, 0);
        QVERIFY(!layout.columnHeaders.isNull());
        QVERIFY(!layout.tableRule.isNull());
        QVERIFY(layout.rows.isEmpty());
        QVERIFY(textsOf(layout).contains(QStringLiteral("DESCRIPTION")));
    }

    void logoFitsItsBox_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSizeF>("drawn");
        // The logo fits a 160 × 44 box and keeps its proportions, scaled by the smaller ratio: 400
        // × 50 gives min(0.4, 0.88) = 0.4, so 160 × 20; 50 × 200 gives 44 / 200 = 0.22, so 11 ×
        // 44.
        QTest::newRow("wide") << QSize(400, 50) << QSizeF(160, 20);
        QTest::newRow("exactly 160/44") << QSize(320, 88) << QSizeF(160, 44);
        QTest::newRow("square") << QSize(100, 100) << QSizeF(44, 44);
        QTest::newRow("tall") << QSize(50, 200) << QSizeF(11, 44);
        // Images smaller than the box are scaled up as well: 10 × 10 by 4.4 to 44 × 44.
        QTest::newRow("small is enlarged") << QSize(10, 10) << QSizeF(44, 44);
    }

    void logoFitsItsBox()
    {
        QFETCH(QSize, image);
        QFETCH(QSizeF, drawn);
        InvoiceRenderModel model = InvoiceSamples::model(1, 0);
        // Only the logo changes between the cases.
        model.logo = QImage(image, QImage::Format_ARGB32);
        const Layout layout = layoutOf(model, 0);
        QCOMPARE(layout.logo.size(), drawn);
        QCOMPARE(layout.logo.left(), 48.0);
        // Centred in the 44-high box; the name follows 6 + 2 below the box.
        QCOMPARE(layout.logo.center().y(), 48.0 + 22);
        QCOMPARE(rectOf(layout, QStringLiteral("Harbor Lane Studio")).top(), 48.0 + 44 + 6 + 2);
    }

    void senderLines()
    {
        InvoiceRenderModel model = InvoiceSamples::model(1, 0);
        Layout layout = layoutOf(model, 0);
        // Without a logo, the business name starts at the header's top-left corner.
        QVERIFY(layout.logo.isNull());
        QCOMPARE(rectOf(layout, QStringLiteral("Harbor Lane Studio")).topLeft(), QPointF(48, 48));
        QVERIFY(textsOf(layout).contains(QStringLiteral("Tax ID: US-94-1234567")));

        // An empty business still gets a name line: a single space whose box has a full line's
        // height, makes up the whole sender column, and has no Tax ID line after it.
        model.business = {};
        layout = layoutOf(model, 0);
        const QRectF name = rectOf(layout, QStringLiteral(" "));
        QVERIFY(name.height() > 12);
        QCOMPARE(layout.sender.height(), name.height());
        for (const QString& text : textsOf(layout))
            QVERIFY(!text.startsWith(QStringLiteral("Tax ID")));
    }

    void totalsWithAndWithoutTax()
    {
        InvoiceRenderModel model = InvoiceSamples::model(1, 0);
        Layout layout = layoutOf(model, 0);
        // Totals are label and amount pairs stacked 4 pt apart; the labels share one right edge
        // and the amounts end on the right margin, at least 24 pt right of the labels.
        const QRectF subtotal = rectOf(layout, QStringLiteral("Subtotal"));
        const QRectF tax = rectOf(layout, QStringLiteral("VAT (20%)"));
        const QRectF total = rectOf(layout, QStringLiteral("Total"));
        QCOMPARE(tax.top(), subtotal.bottom() + 4);
        QCOMPARE(total.right(), subtotal.right());
        QCOMPARE(rectOf(layout, QStringLiteral("$21,600.00")).right(), 564.0);
        QCOMPARE(rectOf(layout, QStringLiteral("$21,600.00")).left() - total.right() >= 24, true);

        // Without a tax label, the tax row and its amount vanish and Total moves up to follow
        // Subtotal; empty notes and payment instructions drop both sections and their captions.
        model.taxLabel.reset();
        model.notes.clear();
        model.paymentInstructions.clear();
        layout = layoutOf(model, 0);
        QVERIFY(rectOf(layout, QStringLiteral("VAT (20%)")).isNull());
        QVERIFY(rectOf(layout, QStringLiteral("$3,600.00")).isNull());
        QCOMPARE(rectOf(layout, QStringLiteral("Total")).top(),
                 rectOf(layout, QStringLiteral("Subtotal")).bottom() + 4);
        QVERIFY(layout.notes.isNull());
        QVERIFY(layout.payment.isNull());
        QVERIFY(!textsOf(layout).contains(QStringLiteral("NOTES")));
        QVERIFY(!textsOf(layout).contains(QStringLiteral("PAYMENT")));
    }

    // Every caption is 8 pt semibold with 0.8 between its letters, and its box holds the gaps.
    void captionStyle()
    {
        const Layout layout = layoutOf(InvoiceSamples::model(1, 0), 0);
        const QStringList captions{"BILL TO", "PERIOD", "DESCRIPTION", "HOURS", "RATE", "AMOUNT", "NOTES", "PAYMENT"};
        for (const QString& caption : captions) {
            const auto it = std::find_if(layout.texts.begin(), layout.texts.end(),
                                         [&](const Layout::Text& text) { return text.text == caption; });
            QVERIFY2(it != layout.texts.end(), qPrintable(caption));
            QCOMPARE(it->font.pixelSize(), 8);
            QCOMPARE(it->font.weight(), QFont::Medium);
            QCOMPARE(it->font.letterSpacingType(), QFont::AbsoluteSpacing);
            // Qt keeps letter spacing in 64ths of a point.
            QVERIFY(qAbs(it->font.letterSpacing() - 0.8) <= 1.0 / 128);
            // The 1/128 tolerance above is half of one 64th step. The box width must equal the
            // unspaced advance plus one 0.8 gap between each pair of letters, n − 1 gaps for n
            // letters, so no gap after the last letter counts; 0.05 absorbs rounding.
            QFont plain = it->font;
            plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
            const double gaps = (caption.size() - 1) * 0.8;
            QVERIFY2(qAbs(it->rect.width() - QFontMetricsF(plain).horizontalAdvance(caption) - gaps) < 0.05,
                     qPrintable(caption));
        }
    }

    void entryNotes()
    {
        // Once an entry's notes are cleared, a text made of a single em dash is placed for it.
        InvoiceRenderModel model = InvoiceSamples::model(1, 2);
        model.rows[1].notes.clear();
        // The CR LF and LF breaks come out as single spaces, and the 300 x's overflow the column,
        // so the shown text keeps the start and ends in an ellipsis.
        model.rows[2].notes = QStringLiteral("first line\r\nsecond line\n") + QString(300, QLatin1Char('x'));
        const Layout layout = layoutOf(model, 0);
        QVERIFY(textsOf(layout).contains(QStringLiteral("\u2014")));
        QString shown;
        QRectF rect;
        // Keeps the last text that starts with first line. On letter, the bound checked below is
        // HOURS right − 50 − 8 = 48 + 272 = 320, the description column's right edge.
        for (const Layout::Text& text : layout.texts) {
            if (text.text.startsWith(QStringLiteral("first line"))) {
                shown = text.text;
                rect = text.rect;
            }
        }
        QVERIFY(shown.startsWith(QStringLiteral("first line second line xxx")));
        QVERIFY(shown.endsWith(QStringLiteral("\u2026")));
        // The notes end inside the description column, before the hours.
        QVERIFY(rect.right() <= rectOf(layout, QStringLiteral("HOURS")).right() - 50 - 8 + 0.01);
    }

    // Same margins and column widths; the description column takes the 17 pt difference.
    void a4IsNarrower()
    {
        const InvoiceRenderModel model = InvoiceSamples::model(1, 0);
        const Layout letter = layoutOf(model, 0, PaperSize::letter);
        const Layout a4 = layoutOf(model, 0, PaperSize::a4);
        // A4 is 595 × 842 pt, 17 narrower than letter's 612: the description column shrinks from
        // 272 to 255, HOURS keeps its 8 pt gap and 50 pt width, and AMOUNT still ends on the right
        // margin, 595 − 48 = 547.
        QCOMPARE(a4.page, QRectF(0, 0, 595, 842));
        QCOMPARE(rectOf(letter, QStringLiteral("HOURS")).right(), 48.0 + 272 + 8 + 50);
        QCOMPARE(rectOf(a4, QStringLiteral("HOURS")).right(), 48.0 + 255 + 8 + 50);
        QCOMPARE(rectOf(a4, QStringLiteral("AMOUNT")).right(), 595.0 - 48);
        QCOMPARE(a4.footer.bottom(), 842.0 - 48);
    }

    // Whatever the texts, nothing is drawn outside the content area or into the footer.
    void longTextsStayOnThePage()
    {
        // Every text field gets a 3000-letter word with no break point, and the second business
        // field is preceded by 200 blank lines.
        InvoiceRenderModel model = InvoiceSamples::model(1, 1);
        const QString longWord(3000, QLatin1Char('W'));
        model.business = {longWord, QString(200, QLatin1Char('\n')) + longWord, longWord, longWord};
        model.billTo = {longWord, longWord + QStringLiteral(" ") + longWord, longWord, QString()};
        model.number = longWord;
        model.period = longWord;
        model.rows[0].name = longWord;
        model.rows[0].amount = longWord;
        model.taxLabel = longWord;
        model.total = longWord;
        // A string of 100 line feeds, each replaced by note and a line feed, gives 100 lines
        // reading note.
        model.notes = QString(100, QLatin1Char('\n')).replace(QLatin1Char('\n'), QStringLiteral("note\n"));
        model.paymentInstructions = longWord;
        for (int index : {0, 1}) {
            // Pages are built by hand: page 0 of 2 carries every row and page 1 of 2 none, so both
            // the header and the closing block meet the long texts.
            InvoicePage page{index, 2, index == 0 ? model.rows.toList() : QList<InvoiceRenderModel::Row>{}};
            const Layout layout = InvoicePageView::printed(page, model, PaperSize::a4).layout();
            // Content area: from the 48 pt margins, 595 − 96 = 499 pt across, down to the footer's
            // top.
            const QRectF content(48, 48, 595 - 96, layout.footer.top() - 48);
            for (const Layout::Text& text : layout.texts) {
                // The footer text owns the footer rectangle and is exempt, and empty texts are
                // skipped.
                if (text.rect == layout.footer || text.text.isEmpty())
                    continue;
                // 0.01 pt of slack on each side absorbs floating-point rounding at the edges.
                QVERIFY2(content.adjusted(-0.01, -0.01, 0.01, 0.01).contains(text.rect),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                        .arg(text.text.left(20))
                                        .arg(text.rect.x())
                                        .arg(text.rect.y())
                                        .arg(text.rect.width())
                                        .arg(text.rect.height())));
            }
        }
    }

    // Long names, e-mails and tax IDs take the lines they need; the header grows, the table moves
    // down, and the page split gives the first page fewer rows, so its rows still end above the
    // footer and no two texts overlap.
    void longNamesWrap_data() { InvoiceSamples::addPapersAndLogos(); }

    void longNamesWrap()
    {
        // Runs for each paper size, with and without a logo.
        QFETCH(PaperSize, paper);
        QFETCH(bool, logo);
        InvoiceRenderModel plain = InvoiceSamples::model(40, 0);
        if (logo)
            plain.logo = InvoiceSamples::logo();
        const InvoiceRenderModel model = InvoiceSamples::withLongNames(plain);
        // before is the same model with short names, the baseline for header height and first-page
        // rows.
        const Layout before = layoutOf(plain, 0, paper);
        const Layout layout = layoutOf(model, 0, paper);

        QStringList lines = textsOf(layout);
        // No ellipsis, so names wrap rather than being cut. Joining with spaces reassembles each
        // wrapped text, while no single text equals a whole name, so each name really spans
        // several lines.
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("\u2026")));
        for (const QString& text : {model.business.name, model.business.email, model.billTo.name, model.billTo.email})
            QVERIFY2(lines.join(QLatin1Char(' ')).contains(text), qPrintable(text));
        QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Tax ID: ") + model.business.taxID));
        for (const QString& name : {model.business.name, model.billTo.name})
            QVERIFY2(!lines.contains(name), "on one line");

        // The taller header pushes the table down by the same 22 pt gap, and the four header
        // columns stay inside it and apart.
        QVERIFY(layout.header.height() > before.header.height());
        QCOMPARE(layout.table.top(), layout.header.bottom() + 22);
        for (const QRectF& column : {layout.sender, layout.invoiceColumn, layout.billTo, layout.period})
            QVERIFY(layout.header.contains(column));
        QVERIFY(!layout.sender.intersects(layout.invoiceColumn));
        QVERIFY(!layout.billTo.intersects(layout.period));

        // The first page is full, and its rows still end above the footer.
        const QList<InvoicePage> pages = makePages(model);
        // With no entries every row is a project row, so counting texts that contain Project
        // counts the drawn rows, which must equal those makePages gave page one.
        QCOMPARE(layout.rows.size(), pages.first().rows.size());
        QCOMPARE(textsOf(layout).filter(QStringLiteral("Project ")).size(), pages.first().rows.size());
        QVERIFY(layout.rows.last().bottom() <= layout.footer.top());
        // The rows given up pay for the header's growth.
        const qsizetype givenUp = makePages(plain).first().rows.size() - pages.first().rows.size();
        QVERIFY(givenUp >= 1);
        QVERIFY2(
            givenUp * 17 >= layout.header.height() - before.header.height(),
            qPrintable(
                QStringLiteral("%1 rows for %2 pt").arg(givenUp).arg(layout.header.height() - before.header.height())));

        // Every pair of texts is compared, so no two placed texts overlap anywhere on the page.
        for (qsizetype i = 0; i < layout.texts.size(); ++i) {
            for (qsizetype j = i + 1; j < layout.texts.size(); ++j)
                QVERIFY2(!layout.texts.at(i).rect.intersects(layout.texts.at(j).rect),
                         qPrintable(layout.texts.at(i).text + QStringLiteral(" / ") + layout.texts.at(j).text));
        }
    }

    // A header many lines taller than usual still leaves its rows whole above the footer: the
    // page split moves the rows it has no room for to the next page.
    void tallHeaderMovesRowsOn_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::newRow("letter") << PaperSize::letter;
        QTest::newRow("a4") << PaperSize::a4;
    }

    void tallHeaderMovesRowsOn()
    {
        QFETCH(PaperSize, paper);
        InvoiceRenderModel model = InvoiceSamples::withLongNames(InvoiceSamples::model(40, 0));
        model.logo = InvoiceSamples::logo();
        // Each of these four fields is repeated four times, joined by spaces, to make the header
        // taller than 400 pt.
        for (QString* text : {&model.business.name, &model.business.taxID, &model.billTo.name, &model.billTo.email})
            *text = QStringList(4, *text).join(QLatin1Char(' '));
        const QList<InvoicePage> pages = makePages(model);
        const Layout layout = layoutOf(model, 0, paper);
        QVERIFY(layout.header.height() > 400);
        QVERIFY(!textsOf(layout).join(QString()).contains(QStringLiteral("\u2026")));
        // The first page still draws only the rows makePages gave it, all ending above the footer.
        QCOMPARE(textsOf(layout).filter(QStringLiteral("Project ")).size(), pages.first().rows.size());
        QVERIFY(layout.rows.last().bottom() <= layout.footer.top());
    }

    // The preview paints the same routine scaled: it lays out exactly what layout() reports.
    void scaledPaintMatchesLayout()
    {
        InvoiceRenderModel model = InvoiceSamples::model(2, 3);
        model.logo = InvoiceSamples::logo();
        const InvoicePageView view = InvoicePageView::printed(makePages(model).first(), model, PaperSize::letter);
        // 306 × 396 pixels is half of letter's 612 × 792, matching the painter's 0.5 scale.
        QImage preview(306, 396, QImage::Format_ARGB32);
        QPainter painter(&preview);
        painter.scale(0.5, 0.5);
        // paint returns the layout it used, so it can be compared with layout(), which is measured
        // without a painter.
        const Layout painted = view.paint(painter);
        painter.end();
        const Layout measured = view.layout();
        QCOMPARE(textsOf(painted), textsOf(measured));
        QCOMPARE(painted.rows, measured.rows);
        QCOMPARE(painted.closingBlock, measured.closingBlock);
        // The page is white and the logo's orange corner lands where the layout says.
        QCOMPARE(preview.pixelColor(300, 5), QColor(Qt::white));
        // The logo's top-left corner in page points, scaled to preview pixels, then moved 2 px
        // inside the corner.
        const QPointF corner = measured.logo.topLeft() * 0.5 + QPointF(2, 2);
        QCOMPARE(preview.pixelColor(corner.toPoint()), QColor(240, 150, 20));
    }
};

QTEST_MAIN(InvoicePageViewTest)
#include "tst_invoicepageview.moc"
