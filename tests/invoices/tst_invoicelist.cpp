/*
 * Checks the pure InvoiceList helpers on five invoices that are built once and shared by every
 * test. The filters must keep the list's order. The summary counts only invoices whose status text
 * is exactly "sent". Totals are summed per currency and joined in currency-code order. The worked
 * numbers come from the client rates and hours: Harbor's 10000 per hour over A's 10 hours gives
 * $1,000.00, and Kiel's 5000 over B's one hour gives €50.00.
 */
#include "InvoiceFixture.h"
#include "invoices/InvoiceList.h"

#include <QTest>

using InvoiceList::StatusFilter;

namespace {

// Joins the invoice numbers in the order given, for example "A B D E", so that one string
// comparison checks both membership and order.
QString numbers(const std::vector<InvoicePtr>& invoices)
{
    QStringList list;
    for (const InvoicePtr& invoice : invoices)
        list << invoice->number();
    return list.join(QLatin1Char(' '));
}

} // namespace

// Five invoices, newest first: A sent and due yesterday, B sent in euros and due tomorrow, C paid,
// D a draft due last month, E with the unknown status "Sent".
class InvoiceListTest : public QObject
{
    Q_OBJECT

    InvoiceFixture f;
    std::vector<InvoicePtr> all;
    // A fixed US English locale makes the expected texts independent of the machine, for example
    // "$1,000.00" with a comma group separator.
    const QLocale english{QLocale::English, QLocale::UnitedStates};

    InvoicePtr billed(const QString& number, const ClientPtr& client, const QString& status, Instant issued,
                      Instant due, double hours)
    {
        const ProjectPtr project = f.project(number + QStringLiteral(" work"), client);
        // The entry starts one day before the issue date and lasts hours × 3600 seconds. D's 0.2
        // hours therefore bill $20.00 and E's 0.1 hours bill $10.00.
        return f.invoice(number, client, status, issued, due, {f.entry(issued - 86400, hours * 3600, project)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        const ClientPtr harbor = f.client(QStringLiteral("Harbor"), QStringLiteral("USD"), 10000);
        const ClientPtr kiel = f.client(QStringLiteral("Kiel"), QStringLiteral("EUR"), 5000);
        all = {billed(QStringLiteral("A"), harbor, QStringLiteral("sent"), f.at(2025, 3, 10), f.at(2025, 3, 11, 23, 59),
                      10),
               billed(QStringLiteral("B"), kiel, QStringLiteral("sent"), f.at(2025, 3, 9), f.at(2025, 3, 13), 1),
               billed(QStringLiteral("C"), harbor, QStringLiteral("paid"), f.at(2025, 3, 8), f.at(2025, 1, 1), 3),
               billed(QStringLiteral("D"), harbor, QStringLiteral("draft"), f.at(2025, 3, 7), f.at(2025, 2, 1), 0.2),
               billed(QStringLiteral("E"), harbor, QStringLiteral("Sent"), f.at(2025, 3, 6), f.at(2025, 2, 1), 0.1)};
    }

    void filterKeepsTheListOrder_data()
    {
        QTest::addColumn<StatusFilter>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << StatusFilter::all << QStringLiteral("A B C D E");
        // D, a draft, and E, with "Sent", both count as open because open only excludes the exact
        // status "paid".
        QTest::newRow("open: everything not exactly paid") << StatusFilter::open << QStringLiteral("A B D E");
        // B is sent but due tomorrow, D is not sent, and E's status text differs in case, so A,
        // due the day before today, is the only overdue invoice.
        QTest::newRow("overdue: sent and due before today") << StatusFilter::overdue << QStringLiteral("A");
        QTest::newRow("paid") << StatusFilter::paid << QStringLiteral("C");
    }

    void filterKeepsTheListOrder()
    {
        QFETCH(StatusFilter, filter);
        QFETCH(QString, expected);
        QCOMPARE(numbers(InvoiceList::filteredInvoices(all, filter, f.clock.now(), f.calendar)), expected);
    }

    void filterTexts()
    {
        QStringList texts;
        for (const StatusFilter filter : InvoiceList::allStatusFilters())
            texts << InvoiceList::statusFilterText(filter);
        QCOMPARE(texts, QStringList({"All", "Open", "Overdue", "Paid"}));
    }

    void summaryTiles()
    {
        const auto texts = InvoiceList::summaryTexts(all, f.clock.now(), f.calendar, english);
        // Outstanding sums only A and B. D is a draft, C is paid, and E's "Sent" matches nothing.
        QCOMPARE(texts.outstanding, QStringLiteral("€50.00 · $1,000.00"));
        QCOMPARE(texts.overdue, QStringLiteral("$1,000.00"));
        // The status text compares exactly: "Sent" (E) counts in neither tile.
        QCOMPARE(InvoiceList::summaryTexts({all[4]}, f.clock.now(), f.calendar, english).outstanding,
                 QStringLiteral("—"));
    }

    void formattedTotalSumsPerCurrencyInCodeOrder()
    {
        QCOMPARE(InvoiceList::formattedTotal({}, english), QStringLiteral("—"));
        // C's own currency wins over its client's; the others count under their client's.
        all[2]->setCurrencyCode(QStringLiteral("CHF"));
        // With C in CHF, the dollar total is A's 1000 plus D's 20 plus E's 10, which gives
        // $1,030.00. The codes sort CHF, EUR, USD.
        QCOMPARE(InvoiceList::formattedTotal(all, english), QStringLiteral("CHF\u00a0300.00 · €50.00 · $1,030.00"));
        // The invoices are shared across tests, so C's currency is cleared again to keep later
        // tests on the client's currency.
        all[2]->setCurrencyCode(QString());
    }
};

QTEST_GUILESS_MAIN(InvoiceListTest)
#include "tst_invoicelist.moc"
