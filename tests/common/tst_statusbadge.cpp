/*
 * Checks how StatusBadge::look turns an invoice's raw status and due date, read against the
 * fixture's clock and calendar, into a text, a colour and an optional icon, and that a StatusBadge
 * built from the same invoice shows the same text. The rows expect a sent invoice past its due day
 * to read Overdue, while a status in another case, or an empty one, falls to Draft whatever the
 * due date. A second test puts the overdue boundary at midnight in the calendar.
 */
#include "ScreenFixture.h"

#include "common/StatusBadge.h"
#include "ui/Palette.h"

#include <QTest>

using TestCalendars::at;

// Today is Wednesday 12 March 2025 in Berlin.
class StatusBadgeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstMatchingRow_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("icon");
        // The badge's colour is compared after resolved(), so the gray expected for drafts is
        // resolved here once.
        const QColor gray = Palette::systemGray().resolved();
        QTest::newRow("sent, due yesterday")
            << "sent" << QDate(2025, 3, 11) << "Overdue" << Palette::orangePink().at(1) << "exclamationmark.circle";
        QTest::newRow("sent, due today") << "sent" << QDate(2025, 3, 12) << "Sent" << Palette::blue()
                                         << "paperplane.fill";
        QTest::newRow("paid, due last year")
            << "paid" << QDate(2024, 3, 1) << "Paid" << Palette::mintTeal().at(0) << "checkmark";
        // A draft long past due stays Draft, gray and without an icon; in these rows only a sent
        // invoice turns Overdue.
        QTest::newRow("draft, due long ago") << "draft" << QDate(2025, 1, 1) << "Draft" << gray << QString();
        QTest::newRow("\"Sent\" with a capital S") << "Sent" << QDate(2025, 1, 1) << "Draft" << gray << QString();
        QTest::newRow("empty status") << "" << QDate(2025, 3, 12) << "Draft" << gray << QString();
    }

    void firstMatchingRow()
    {
        QFETCH(QString, status);
        QFETCH(QDate, due);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QString, icon);
        ScreenFixture f;
        f.clock.set(at(f.calendar, 2025, 3, 12, 10));
        // The due instant is the last minute of the row's day, so a row due on the clock's day
        // still reads Sent at ten in the morning.
        const Instant dueAt = at(f.calendar, due.year(), due.month(), due.day(), 23, 59);
        const InvoicePtr invoice = f.invoice(QStringLiteral("INV-1"), nullptr, at(f.calendar, 2025, 1, 1), dueAt);
        invoice->setStatusRaw(status);
        const StatusBadge::Look look = StatusBadge::look(*invoice, f.clock.now(), f.calendar);
        QCOMPARE(look.text, text);
        QCOMPARE(look.color.resolved(), color);
        QCOMPARE(look.icon.value_or(QString()), icon);

        const StatusBadge badge(*invoice, f.clock.now(), f.calendar);
        QCOMPARE(badge.text(), text);
    }

    // The day boundary is the user's calendar, not 24 hours back from now.
    void overdueFromTheStartOfTheDueDay()
    {
        ScreenFixture f;
        const InvoicePtr invoice = f.invoice(QStringLiteral("INV-1"), nullptr, at(f.calendar, 2025, 3, 1),
                                             at(f.calendar, 2025, 3, 11, 23, 59));
        invoice->setStatusRaw(QStringLiteral("sent"));
        // One minute past midnight after the due day already reads Overdue, though only two
        // minutes have passed since the due instant; at the due instant itself it still reads
        // Sent.
        f.clock.set(at(f.calendar, 2025, 3, 12, 0, 1));
        QCOMPARE(StatusBadge::look(*invoice, f.clock.now(), f.calendar).text, QStringLiteral("Overdue"));
        f.clock.set(at(f.calendar, 2025, 3, 11, 23, 59));
        QCOMPARE(StatusBadge::look(*invoice, f.clock.now(), f.calendar).text, QStringLiteral("Sent"));
    }
};

QTEST_MAIN(StatusBadgeTest)
#include "tst_statusbadge.moc"
