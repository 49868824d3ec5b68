/*
 * Checks the paging arithmetic: how many lines a text wraps to, how a row count splits into page
 * spans given header and footer allowances, and how makePages derives those allowances from an
 * InvoiceRenderModel. The data tables fix the capacities: a first page takes up to 22 rows, a last
 * page up to 26, and a single page that also carries the closing block up to 12. Header and footer
 * allowances reduce those capacities. The allowance tests give the same splits through makePages
 * as paginate gives with explicit numbers, so the two tables can be read side by side.
 */
#include "invoicing/InvoicePage.h"

#include <QTest>

namespace {

// Builds count project rows named Project 0 up to Project count − 1, all with the same hours, rate
// and amount, so only the count affects the split.
QList<InvoiceRenderModel::Row> projectRows(int count)
{
    QList<InvoiceRenderModel::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append(InvoiceRenderModel::Row::project(QStringLiteral("Project %1").arg(i), QStringLiteral("1.00"),
                                                     QStringLiteral("$100.00"), QStringLiteral("$100.00")));
    return rows;
}

// Reduces pages to their row counts, the form the expected lists use.
QList<int> rowCounts(const QList<InvoicePage>& pages)
{
    QList<int> counts;
    for (const InvoicePage& page : pages)
        counts.append(static_cast<int>(page.rows.size()));
    return counts;
}

} // namespace

class InvoicePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrappedLineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("perLine");
        QTest::addColumn<int>("lines");
        // An empty text takes no line, while any character, even a lone trailing line feed, opens
        // one.
        QTest::newRow("empty") << QString() << 45.0 << 0;
        QTest::newRow("abc") << QStringLiteral("abc") << 45.0 << 1;
        QTest::newRow("trailing line feed") << QStringLiteral("abc\n") << 45.0 << 2;
        QTest::newRow("blank line between") << QStringLiteral("a\n\nb") << 45.0 << 3;
        // 100 characters at 45 a line fill 45 + 45 + 10, so three lines; 45 fits exactly on one,
        // and 46 spills one character onto a second.
        QTest::newRow("100 characters") << QString(100, QLatin1Char('x')) << 45.0 << 3;
        QTest::newRow("exactly 45") << QString(45, QLatin1Char('x')) << 45.0 << 1;
        QTest::newRow("46") << QString(46, QLatin1Char('x')) << 45.0 << 2;
        // A CR LF pair gives one line here, unlike the lone line feeds above, which split.
        QTest::newRow("CRLF does not split") << QStringLiteral("a\r\nb") << 45.0 << 1;
        // Five flags, each two code points and four UTF-16 units, are five characters.
        QTest::newRow("graphemes, not code units")
            << QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1E9\U0001F1EA\U0001F1E9\U0001F1EA\U0001F1E9\U0001F1EA"
                                 "\U0001F1E9\U0001F1EA")
            << 5.0 << 1;
        // 10 characters at 4.5 a line: 10 / 4.5 is about 2.2, rounded up to 3.
        QTest::newRow("fractional width") << QString(10, QLatin1Char('x')) << 4.5 << 3;
    }

    void wrappedLineCount()
    {
        QFETCH(QString, text);
        QFETCH(double, perLine);
        QFETCH(int, lines);
        QCOMPARE(::wrappedLineCount(text, perLine), lines);
    }

    void paginate_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("footer");
        QTest::addColumn<QList<int>>("pages");
        // Even with no rows there is one page, which holds the closing block.
        QTest::newRow("no rows") << 0 << 0 << 0 << QList<int>{0};
        QTest::newRow("10") << 10 << 0 << 0 << QList<int>{10};
        // 12 rows still share the single page with the closing block; 13 do not, so all 13 stay on
        // the first page and an empty last page takes the closing block.
        QTest::newRow("12") << 12 << 0 << 0 << QList<int>{12};
        QTest::newRow("13") << 13 << 0 << 0 << QList<int>{13, 0};
        // The first page takes at most 22 rows and the rest go to a last page of up to 26, so 48 =
        // 22 + 26 fits on two pages and 49 needs a third, empty one.
        QTest::newRow("22") << 22 << 0 << 0 << QList<int>{22, 0};
        QTest::newRow("23") << 23 << 0 << 0 << QList<int>{22, 1};
        QTest::newRow("48") << 48 << 0 << 0 << QList<int>{22, 26};
        QTest::newRow("49") << 49 << 0 << 0 << QList<int>{22, 27, 0};
        // 60 rows: 22 on the first page, 34 on a middle page, the remaining 4 on the last.
        QTest::newRow("60") << 60 << 0 << 0 << QList<int>{22, 34, 4};
        // Header 4 and footer 3: the first page loses 4 rows (22 − 4 = 18), and a single page
        // holds 12 − 4 − 3 = 5 rows, so 6 rows need a second page.
        QTest::newRow("logo and one-line note, 30") << 30 << 4 << 3 << QList<int>{18, 12};
        QTest::newRow("logo and one-line note, 5") << 5 << 4 << 3 << QList<int>{5};
        QTest::newRow("logo and one-line note, 6") << 6 << 4 << 3 << QList<int>{6, 0};
        // A header of 17 leaves no room for the closing block on the single page even without
        // rows, so an empty second page follows.
        QTest::newRow("header 17 and no rows") << 0 << 17 << 0 << QList<int>{0, 0};
        QTest::newRow("header 1 leaves 21") << 30 << 1 << 0 << QList<int>{21, 9};
        // However large the header, the first page keeps at least 4 rows: 22 − 30 and 22 − 1000000
        // both come out as 4.
        QTest::newRow("header 30 leaves 4") << 30 << 30 << 0 << QList<int>{4, 26};
        QTest::newRow("huge header leaves 4") << 5 << 1000000 << 0 << QList<int>{4, 1};
        // The footer does not shrink the first page's 22 rows; a huge one only pushes the closing
        // block onto a page of its own.
        QTest::newRow("huge footer adds a page") << 3 << 0 << 1000000 << QList<int>{3, 0};
    }

    void paginate()
    {
        QFETCH(int, rows);
        QFETCH(int, header);
        QFETCH(int, footer);
        QFETCH(QList<int>, pages);
        const QList<PageSpan> result = ::paginate(rows, header, footer);
        QList<int> counts;
        qsizetype next = 0;
        for (const PageSpan& span : result) {
            counts.append(static_cast<int>(span.count));
            // The pages take the rows in order, each once.
            QCOMPARE(span.first, next);
            next += span.count;
        }
        QCOMPARE(counts, pages);
        // Together the spans cover every row, with none dropped.
        QCOMPARE(next, qsizetype(rows));
    }

    // The allowances come from addresses, logo, payment instructions and notes.
    void makePagesAllowances_data()
    {
        QTest::addColumn<QString>("senderAddress");
        QTest::addColumn<QString>("clientAddress");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QList<int>>("pages");
        // 30 rows without extras split 22 + 8, the baseline that each case shifts.
        QTest::newRow("plain") << QString() << QString() << false << QString() << QString() << QList<int>{22, 8};
        QTest::newRow("two address lines are free") << QStringLiteral("1 Main St\nSpringfield") << QStringLiteral("x")
                                                    << false << QString() << QString() << QList<int>{22, 8};
        // Three sender lines are one more than the free two and cost one row, 22 → 21; four client
        // lines cost two rows, 22 → 20.
        QTest::newRow("three sender lines take a row") << QStringLiteral("a\nb\nc") << QStringLiteral("one") << false
                                                       << QString() << QString() << QList<int>{21, 9};
        QTest::newRow("client address counts too")
            << QString() << QStringLiteral("a\nb\nc\nd") << false << QString() << QString() << QList<int>{20, 10};
        // A logo costs four rows, the same as the header of 4 in the paginate table.
        QTest::newRow("logo") << QString() << QString() << true << QString() << QString() << QList<int>{18, 12};
        QTest::newRow("two payment lines are free")
            << QString() << QString() << false << QStringLiteral("IBAN\nBIC") << QString() << QList<int>{22, 8};
        // 30 rows: the second page holds 8, well inside the room of 26 - b.
        QTest::newRow("note of one line")
            << QString() << QString() << false << QString() << QStringLiteral("Thanks") << QList<int>{22, 8};
    }

    void makePagesAllowances()
    {
        QFETCH(QString, senderAddress);
        QFETCH(QString, clientAddress);
        QFETCH(bool, logo);
        QFETCH(QString, payment);
        QFETCH(QString, notes);
        QFETCH(QList<int>, pages);
        InvoiceRenderModel model;
        // Thirty rows, so a header allowance shows on the first page, and a footer allowance shows
        // only if the last page runs out of room.
        model.rows = projectRows(30);
        model.business.address = senderAddress;
        model.billTo.address = clientAddress;
        // Only whether a logo is set matters here; a blank 10 × 10 image is enough.
        if (logo)
            model.logo = QImage(10, 10, QImage::Format_ARGB32);
        model.paymentInstructions = payment;
        model.notes = notes;
        QCOMPARE(rowCounts(makePages(model)), pages);
    }

    // The closing block's room on one page shrinks with both allowances.
    void makePagesSinglePageRoom()
    {
        InvoiceRenderModel model;
        // A logo and a one-line note give the header of 4 and footer of 3, so the single-page room
        // is 5 rows, as in paginate_data.
        model.logo = QImage(10, 10, QImage::Format_ARGB32);
        model.notes = QStringLiteral("Thanks");
        model.rows = projectRows(5);
        QCOMPARE(rowCounts(makePages(model)), (QList<int>{5}));
        model.rows = projectRows(6);
        QCOMPARE(rowCounts(makePages(model)), (QList<int>{6, 0}));
        // With no rows, makePages yields exactly one page, numbered 0 of 1, with an empty row
        // list.
        model.rows.clear();
        QCOMPARE(makePages(model), (QList<InvoicePage>{InvoicePage{0, 1, {}}}));
    }
};

QTEST_MAIN(InvoicePageTest)
#include "tst_invoicepage.moc"
