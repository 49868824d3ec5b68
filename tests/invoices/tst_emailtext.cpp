/*
 * Tests emailText, which builds an invoice email body from a render model and the client's name.
 * The rows switch the client name, payment instructions and sender name on and off. An empty name
 * makes the greeting "Hi there". Empty instructions drop the payment details block. An empty
 * sender ends the text at "Thank you!". The middle sentence comes from the invoice number, total
 * and due date, which every row shares.
 */
#include "invoices/EmailText.h"
#include "invoicing/InvoiceRenderModel.h"

#include <QTest>

class EmailTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void composesTheLines_data()
    {
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("expected");
        // The one fixed sentence every row expects, built from the number, total and due date set
        // in the slot.
        const QString sent =
            QStringLiteral("Please find attached invoice INV-2025-001 for $1,234.50, due Mar 19, 2025.");
        QTest::newRow("everything") << QStringLiteral("Harbor") << QStringLiteral("IBAN DE00 1234\nBIC ABCDEF")
                                    << QStringLiteral("Jane Doe Studio")
                                    << QStringLiteral("Hi Harbor,\n\n") + sent +
                                           QStringLiteral("\n\nPayment details:\nIBAN DE00 1234\nBIC ABCDEF\n\n"
                                                          "Thank you!\nJane Doe Studio");
        QTest::newRow("no client name") << QString() << QString() << QStringLiteral("Jane Doe Studio")
                                        << QStringLiteral("Hi there,\n\n") + sent +
                                               QStringLiteral("\n\nThank you!\nJane Doe Studio");
        QTest::newRow("no sender") << QStringLiteral("Harbor") << QStringLiteral("Cash") << QString()
                                   << QStringLiteral("Hi Harbor,\n\n") + sent +
                                          QStringLiteral("\n\nPayment details:\nCash\n\nThank you!");
        QTest::newRow("nothing optional") << QString() << QString() << QString()
                                          << QStringLiteral("Hi there,\n\n") + sent + QStringLiteral("\n\nThank you!");
    }

    void composesTheLines()
    {
        QFETCH(QString, clientName);
        QFETCH(QString, instructions);
        QFETCH(QString, sender);
        QFETCH(QString, expected);
        // Only the fields the email reads are set. The rest stay at their defaults.
        InvoiceRenderModel model;
        model.number = QStringLiteral("INV-2025-001");
        model.total = QStringLiteral("$1,234.50");
        model.dueDate = QStringLiteral("Mar 19, 2025");
        model.paymentInstructions = instructions;
        model.business.name = sender;
        // The client name is passed apart from the model, so a missing name changes only the
        // greeting.
        QCOMPARE(emailText(model, clientName), expected);
    }
};

QTEST_GUILESS_MAIN(EmailTextTest)
#include "tst_emailtext.moc"
