/*
 * Tests the InvoiceDetail helpers behind the invoice pane: the next status step and the date lock,
 * status changes with their payment stamp, the tax, hours and due captions, date edits that keep
 * the issue-to-due gap, the 600-character notes limit, the proposed export name and the header and
 * delete texts. Each test builds a draft INV-2025-001 for Harbor through the fixture, changes one
 * field and compares the helper's string or the invoice's stored values. Helpers that save are
 * given the fixture's context, and hasChanges() tells whether their save went through. init points
 * SystemClock at the fixture's clock and cleanup removes the override around every test.
 */
#include "InvoiceFixture.h"
#include "invoices/InvoiceDetail.h"
#include "invoicing/InvoiceRenderModel.h"
#include "model/DateFormatter.h"
#include "model/SystemClock.h"

#include <QTest>

using InvoiceDetail::DateField;

class InvoiceDetailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    ClientPtr harbor;
    ProjectPtr design;

    // Zero stands for the default dates, 10 and 24 March at 09:00, so an instant of exactly 0
    // cannot be asked for through this helper.
    InvoicePtr draft(Instant issued = 0, Instant due = 0)
    {
        return f->invoice(QStringLiteral("INV-2025-001"), harbor, QStringLiteral("draft"),
                          issued ? issued : f->at(2025, 3, 10, 9), due ? due : f->at(2025, 3, 24, 9));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<InvoiceFixture>();
        harbor = f->client(QStringLiteral("Harbor"));
        design = f->project(QStringLiteral("Design"), harbor);
        // SystemClock follows the fixture's clock, so any reading of now inside the helpers agrees
        // with f->clock.
        SystemClock::setOverride(f->clock.clock());
    }

    // Clears the override so later tests read the real clock.
    void cleanup() { SystemClock::setOverride({}); }

    void nextStepAndLock_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("locked");
        QTest::newRow("draft") << QStringLiteral("draft") << QStringLiteral("Mark Sent") << false;
        QTest::newRow("sent") << QStringLiteral("sent") << QStringLiteral("Mark Paid") << true;
        QTest::newRow("paid") << QStringLiteral("paid") << QString() << true;
        // Status text is matched exactly, so Sent with a capital is no known status and reads as a
        // draft.
        QTest::newRow("unknown text reads as draft") << QStringLiteral("Sent") << QStringLiteral("Mark Sent") << false;
    }

    void nextStepAndLock()
    {
        QFETCH(QString, status);
        QFETCH(QString, button);
        QFETCH(bool, locked);
        const InvoicePtr invoice = draft();
        invoice->setStatusRaw(status);
        const auto step = InvoiceDetail::nextStepAction(*invoice);
        // Paid has no next step, which the row's empty title stands for.
        QCOMPARE(step ? step->title : QString(), button);
        QCOMPARE(InvoiceDetail::isLocked(*invoice), locked);
    }

    void statusTransitionsStampAndClearThePaymentDate()
    {
        const InvoicePtr invoice = draft();
        // Saved first, so hasChanges() afterwards reflects only applyStatus's own save.
        f->context().save();
        InvoiceDetail::applyStatus(*invoice, InvoiceStatus::sent, f->clock.now(), f->context());
        QCOMPARE(invoice->statusRaw(), QStringLiteral("sent"));
        // Sending sets no payment date.
        QCOMPARE(invoice->paidAt(), std::nullopt);
        QVERIFY(!f->context().hasChanges());

        InvoiceDetail::applyStatus(*invoice, InvoiceStatus::paid, f->clock.now(), f->context());
        QCOMPARE(invoice->paidAt(), f->clock.now());
        // Choosing paid again keeps the first stamp.
        f->clock.advance(86400);
        InvoiceDetail::applyStatus(*invoice, InvoiceStatus::paid, f->clock.now(), f->context());
        // A day later, choosing paid again leaves paidAt at the first stamp, one day behind now.
        QCOMPARE(invoice->paidAt(), f->clock.now() - 86400);

        // Back to draft clears the stamp.
        InvoiceDetail::applyStatus(*invoice, InvoiceStatus::draft, f->clock.now(), f->context());
        QCOMPARE(invoice->statusRaw(), QStringLiteral("draft"));
        QCOMPARE(invoice->paidAt(), std::nullopt);
        QVERIFY(!f->context().hasChanges());

        // A failed save keeps the change in memory for the next save.
        f->context().faults().save = true;
        InvoiceDetail::applyStatus(*invoice, InvoiceStatus::sent, f->clock.now(), f->context());
        QCOMPARE(invoice->statusRaw(), QStringLiteral("sent"));
        QVERIFY(f->context().hasChanges());
        // Reset before leaving, so no later save in this test fails; each test also gets a fresh
        // fixture.
        f->context().faults().save = false;
    }

    void statusTitles()
    {
        QStringList titles;
        // allCases yields draft, sent, paid in that order, which the expected list follows.
        for (const InvoiceStatus status : allCases<InvoiceStatus>())
            titles << InvoiceDetail::statusTitle(status);
        QCOMPARE(titles, QStringList({"Draft", "Sent", "Paid"}));
    }

    void totalDetail_data()
    {
        QTest::addColumn<qint64>("basisPoints");
        QTest::addColumn<QString>("detail");
        // Basis points are hundredths of a percent: 825 is 8.25%, and 2000 is 20.00%, printed as
        // 20% with the zeros dropped; zero tax reads No tax.
        QTest::newRow("none") << qint64(0) << QStringLiteral("No tax");
        QTest::newRow("with decimals") << qint64(825) << QStringLiteral("incl. 8.25% tax");
        QTest::newRow("whole") << qint64(2000) << QStringLiteral("incl. 20% tax");
    }

    void totalDetail()
    {
        QFETCH(qint64, basisPoints);
        QFETCH(QString, detail);
        const InvoicePtr invoice = draft();
        invoice->setTaxRateBasisPoints(basisPoints);
        QCOMPARE(InvoiceDetail::totalDetail(*invoice), detail);
    }

    void hoursSumTheRoundedLines()
    {
        const InvoicePtr empty = draft();
        // An invoice with no entries shows 0.00 hours and 0 entries.
        QCOMPARE(InvoiceDetail::hoursValue(InvoiceCalculator::invoiceTotals(*empty)), QStringLiteral("0.00"));
        QCOMPARE(InvoiceDetail::hoursDetail(*empty), QStringLiteral("0 entries · 6-min rounding"));

        // Two entries of 60 each: with 6-minute rounding each line becomes 0.10 hours, and the
        // total of 0.20 shows the hours add the rounded lines instead of rounding the two minutes
        // together.
        const InvoicePtr two =
            f->invoice(QStringLiteral("INV-2025-002"), harbor, QStringLiteral("draft"), f->at(2025, 3, 10),
                       f->at(2025, 3, 24),
                       {f->entry(f->at(2025, 3, 3, 9), 60, design), f->entry(f->at(2025, 3, 4, 9), 60, design)});
        QCOMPARE(InvoiceDetail::hoursValue(InvoiceCalculator::invoiceTotals(*two)), QStringLiteral("0.20"));
        QCOMPARE(InvoiceDetail::hoursDetail(*two), QStringLiteral("2 entries · 6-min rounding"));
    }

    void dueCaption_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("caption");
        // Row times are in Berlin; the captions imply a today of 12 March, since a due time on 12
        // March reads Due today.
        const QTimeZone berlin("Europe/Berlin");
        auto day = [&](int month, int d, int hour = 9) {
            return QDateTime(QDate(2025, month, d), QTime(hour, 0), berlin);
        };
        // Any time on the due day reads Due today, before or after the current hour.
        QTest::newRow("due later today") << QStringLiteral("sent") << day(3, 12, 23) << QStringLiteral("Due today");
        QTest::newRow("due earlier today") << QStringLiteral("sent") << day(3, 12, 1) << QStringLiteral("Due today");
        // Midnight of 13 March is under a day away yet one calendar day later.
        QTest::newRow("tomorrow, even just after midnight")
            << QStringLiteral("sent") << day(3, 13, 0) << QStringLiteral("In 1 days");
        // 11 March at 23:00 is less than a day ago and still one day late.
        QTest::newRow("yesterday") << QStringLiteral("sent") << day(3, 11, 23) << QStringLiteral("1 days late");
        // A draft gets a caption too: due 2 March is 10 days before 12 March.
        QTest::newRow("a draft gets one too") << QStringLiteral("draft") << day(3, 2) << QStringLiteral("10 days late");
        // Counted by calendar days, 12 March to 2 April is 21, though the clock change on 30 March
        // makes the span an hour shorter.
        QTest::newRow("across the clock change")
            << QStringLiteral("draft") << day(4, 2, 0) << QStringLiteral("In 21 days");
        // A paid invoice without a payment date reads just Paid.
        QTest::newRow("paid without a date") << QStringLiteral("paid") << day(3, 2) << QStringLiteral("Paid");
    }

    void dueCaption()
    {
        QFETCH(QString, status);
        QFETCH(QDateTime, due);
        QFETCH(QString, caption);
        // Issued 1 March, before every due date in the rows.
        const InvoicePtr invoice = draft(f->at(2025, 3, 1), toInstant(due));
        invoice->setStatusRaw(status);
        // An English medium-date formatter, so the captions don't depend on the machine's locale.
        const DateFormatter medium(DateFormatter::Style::mediumDate, QLocale(QLocale::English), f->calendar.timeZone);
        QCOMPARE(InvoiceDetail::dueCaption(*invoice, f->clock.now(), f->calendar, medium), caption);
    }

    void setInvoiceDate_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QDateTime>("issued");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QDateTime>("picked");
        QTest::addColumn<QDateTime>("expectedIssue");
        QTest::addColumn<QDateTime>("expectedDue");
        const QTimeZone berlin("Europe/Berlin");
        auto at = [&](int month, int day, int hour, int minute = 0) {
            return QDateTime(QDate(2025, month, day), QTime(hour, minute), berlin);
        };
        // Stored as int, so the column needs no meta-type for DateField; the test turns it back
        // with DateField(field).
        const int issue = int(DateField::issue);
        const int due = int(DateField::due);
        // Moving the issue from 10 to 13 March moves the due date from 24 to 27 March, keeping 14
        // days.
        QTest::newRow("issue 3 days later")
            << issue << at(3, 10, 9) << at(3, 24, 9) << at(3, 13, 9) << at(3, 13, 9) << at(3, 27, 9);
        QTest::newRow("issue 2 days earlier")
            << issue << at(3, 10, 9) << at(3, 24, 9) << at(3, 8, 9) << at(3, 8, 9) << at(3, 22, 9);
        // Seconds would land the due date at 23:30 the day before.
        QTest::newRow("across the clock change")
            << issue << at(3, 20, 0, 30) << at(4, 3, 0, 30) << at(3, 31, 0, 30) << at(3, 31, 0, 30) << at(4, 14, 0, 30);
        // Picking the due date leaves the issue date alone.
        QTest::newRow("due date picked") << due << at(3, 10, 9) << at(3, 24, 9) << at(4, 1, 9) << at(3, 10, 9)
                                         << at(4, 1, 9);
        // A due date before the issue date becomes the issue date: 5 March gives 10 March.
        QTest::newRow("due before issue becomes the issue")
            << due << at(3, 10, 9) << at(3, 24, 9) << at(3, 5, 9) << at(3, 10, 9) << at(3, 10, 9);
    }

    void setInvoiceDate()
    {
        QFETCH(int, field);
        QFETCH(QDateTime, issued);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, picked);
        QFETCH(QDateTime, expectedIssue);
        QFETCH(QDateTime, expectedDue);
        const InvoicePtr invoice = draft(toInstant(issued), toInstant(due));
        // Saved first, so the check below sees only setInvoiceDate's save.
        f->context().save();
        // The gap is kept in calendar days: in the clock-change row, 20 March to 3 April at 00:30
        // is 14 days but an hour short of 14 × 24 hours, and moved to 31 March 00:30 it gives 14
        // April 00:30.
        InvoiceDetail::setInvoiceDate(*invoice, DateField(field), toInstant(picked), f->calendar, f->context());
        // Compared in the calendar's zone, so the values read as wall-clock times.
        QCOMPARE(toDateTime(invoice->issueDate(), f->calendar.timeZone), expectedIssue);
        QCOMPARE(toDateTime(invoice->dueDate(), f->calendar.timeZone), expectedDue);
        QVERIFY(!f->context().hasChanges());
    }

    void notesKeep600Characters_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("letters") << QStringLiteral("a");
        // Apart from the plain letter, each unit is one user-perceived character made of several
        // code points, so a limit by QString length would cut inside one.
        QTest::newRow("emoji with a skin tone") << QStringLiteral("👍🏽");
        QTest::newRow("family of four") << QStringLiteral("👨‍👩‍👧‍👦");
        QTest::newRow("combining accent") << QStringLiteral("e\u0301");
    }

    void notesKeep600Characters()
    {
        QFETCH(QString, unit);
        // 700 units pasted keep the first 600; a text already at 600 is left whole, and the
        // counter counts characters, 120 for 120 units.
        const QString pasted = unit.repeated(700);
        const QString kept = InvoiceDetail::limitedNotes(pasted);
        QCOMPARE(kept, unit.repeated(600));
        QCOMPARE(InvoiceDetail::notesCounter(kept), QStringLiteral("600/600"));
        QCOMPARE(InvoiceDetail::limitedNotes(unit.repeated(600)), unit.repeated(600));
        QCOMPARE(InvoiceDetail::notesCounter(unit.repeated(120)), QStringLiteral("120/600"));
    }

    void proposedExportName_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("name");
        QTest::newRow("with a client") << QStringLiteral("INV-2025-001") << QStringLiteral("Harbor")
                                       << QStringLiteral("INV-2025-001 Harbor.pdf");
        // Without a client the name ends at the number, with no blank before .pdf.
        QTest::newRow("without a client: no trailing blank")
            << QStringLiteral("INV-2025-001") << QString() << QStringLiteral("INV-2025-001.pdf");
        // Separators become - in both the number and the client's name.
        QTest::newRow("separators in number and name")
            << QStringLiteral("INV/7") << QStringLiteral("A/B") << QStringLiteral("INV-7 A-B.pdf");
    }

    void proposedExportName()
    {
        QFETCH(QString, number);
        QFETCH(QString, client);
        QFETCH(QString, name);
        const InvoicePtr invoice = draft();
        invoice->setNumber(number);
        // An empty row means no client; otherwise Harbor is renamed.
        if (client.isEmpty())
            invoice->setClient(nullptr);
        else
            harbor->setName(client);
        QCOMPARE(InvoiceDetail::proposedExportName(*invoice), name);
    }

    void headerAndDeleteTexts()
    {
        const InvoicePtr invoice = draft();
        InvoiceRenderModel model;
        // The period comes from the render model, not from the invoice.
        model.period = QStringLiteral("Mar 3, 2025 – Mar 9, 2025");
        QCOMPARE(InvoiceDetail::subtitle(*invoice, model), QStringLiteral("Harbor · Mar 3, 2025 – Mar 9, 2025"));
        QCOMPARE(InvoiceDetail::deleteTitle(*invoice), QStringLiteral("Delete INV-2025-001?"));
        // The count has no singular form: 0 and 1 both read time entries.
        QCOMPARE(InvoiceDetail::deleteMessage(*invoice), QStringLiteral("Its 0 time entries become unbilled again."));
        // Linking one entry to the invoice changes the count the message reads.
        f->entry(f->at(2025, 3, 3, 9), 600, design)->setInvoice(invoice);
        QCOMPARE(InvoiceDetail::deleteMessage(*invoice), QStringLiteral("Its 1 time entries become unbilled again."));
        invoice->setClient(nullptr);
        // Without a client the subtitle starts with an em dash.
        QCOMPARE(InvoiceDetail::subtitle(*invoice, model), QStringLiteral("— · Mar 3, 2025 – Mar 9, 2025"));
    }
};

// No widgets are made here, so a core application without a GUI suffices.
QTEST_GUILESS_MAIN(InvoiceDetailTest)
#include "tst_invoicedetail.moc"
