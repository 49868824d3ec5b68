/*
 * Tests the invoice actions export, reveal, renumber and delete on one draft invoice, INV-2025-001
 * for Harbor, which bills a single Design entry. Export and reveal go through a ProgressDialog's
 * write and piece runners, as the pane calls them. The tests read the PDFs back with PopplerTools,
 * or compare their bytes with a render made directly on this thread. init builds a fresh fixture,
 * saves it and empties the invoices folder before every test, so no copy or pending change carries
 * over. Failures surface either as a thrown UserError, read by failureOf, or as a returned
 * message, and the fixture's desktop records show which files were opened, revealed or offered in
 * a panel.
 */
#include "FileSizeLimit.h"
#include "InvoiceFixture.h"
#include "LocaleChild.h"
#include "PopplerTools.h"
#include "TestFiles.h"
#include "invoices/InvoiceActions.h"
#include "invoicing/InvoicePDFRenderer.h"
#include "model/UserError.h"
#include "ui/ProgressDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

namespace {

// The path of the copy kept for an invoice number; tests use it to see whether an action wrote,
// kept or dropped that copy.
QString copyOf(const QString& number)
{
    return InvoicePDFRenderer::invoiceCopyPath(number);
}

// A PDF's bytes without the second it was made in.
QByteArray withoutCreationDate(QByteArray pdf)
{
    // Static, so the pattern is built once; it matches the whole /CreationDate (D:...) entry up to
    // its closing parenthesis, the part the byte comparisons need to ignore between two renders
    // made seconds apart.
    static const QRegularExpression stamp(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    // Latin-1 maps every byte to one character and back, so the binary streams of the PDF survive
    // the round trip and only the matched entry is removed.
    return QString::fromLatin1(pdf).remove(stamp).toLatin1();
}

} // namespace

// One test object runs all the slots; init replaces the fixture, the entry and the invoice before
// each of them.
class InvoiceActionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvoiceFixture> f;
    // A folder for the paths a user would choose; it belongs to the single test object, so it
    // lives through all tests of the run and is removed with the object.
    QTemporaryDir chosen;
    InvoicePtr invoice;
    TimeEntryPtr entry;

    // A fresh InvoiceActions for every call, over the fixture's environment and the invoice set in
    // init.
    InvoiceActions actions() { return InvoiceActions(f->environment(), invoice); }

    // The work goes through a busy dialog's runners, as the pane runs it.
    std::optional<QString> exportTo(const QString& path)
    {
        // The dialog has no parent and ends with this call; only its two runners are passed on, so
        // the export runs the way the pane runs it.
        ProgressDialog progress(QStringLiteral("Exporting\u2026"), nullptr);
        // Returns std::nullopt on success, which the tests compare against; a file that cannot be
        // written comes back as a thrown UserError instead.
        return actions().exportPDF(path, progress.writeRunner(), progress.pieceRunner());
    }
    void revealCopy()
    {
        ProgressDialog progress(QStringLiteral("Exporting\u2026"), nullptr);
        // Reveal writes or keeps only the copy; the test reads its result from the copy on disk
        // and the desktop's revealedFiles.
        actions().revealPDF(progress.writeRunner(), progress.pieceRunner(), nullptr);
    }
    // The message of the UserError `action` throws; empty when it throws none.
    template <class Action>
    static QString failureOf(Action action)
    {
        // Only UserError is caught; any other exception leaves this helper, and an action that
        // returns normally yields an empty string.
        try {
            action();
        } catch (const UserError& error) {
            return error.message();
        }
        return QString();
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture per test, so saved objects, forced save failures and desktop records never
        // pass from one test into the next.
        f = std::make_unique<InvoiceFixture>();
        BusinessProfile profile;
        profile.name = QStringLiteral("Jane Doe Studio");
        profile.paymentInstructions = QStringLiteral("IBAN DE00 1234");
        f->profiles.setProfile(profile);
        const ClientPtr harbor = f->client(QStringLiteral("Harbor"));
        // The one billed entry, of 5400 on 4 March 09:00; the page shows it as 1.50 hours and
        // $150.00.
        entry = f->entry(f->at(2025, 3, 4, 9), 5400, f->project(QStringLiteral("Design"), harbor));
        // Issued 10 March and due 24 March at 09:00, which the page prints as Mar 24, 2025.
        invoice = f->invoice(QStringLiteral("INV-2025-001"), harbor, QStringLiteral("draft"), f->at(2025, 3, 10, 9),
                             f->at(2025, 3, 24, 9), {entry});
        // Saved at once, so hasChanges() after an action tells whether the action saved or rolled
        // its change back.
        f->context().save();
        // The copies live in this folder, which the fixture does not reset, so it is emptied here
        // for each test.
        QDir(InvoicePDFRenderer::invoicesFolderURL()).removeRecursively();
    }

    void exportWritesTheChosenFileAndTheCopyThenOpensIt()
    {
        const QString path = chosen.filePath(QStringLiteral("export.pdf"));
        QCOMPARE(exportTo(path), std::nullopt);
        // exportPDF is handed its path, so no save panel is offered.
        QVERIFY(f->desktop.panels.isEmpty());
        QCOMPARE(PopplerTools::pageSizes(path), QStringList{QStringLiteral("612 x 792")});
        const QString text = PopplerTools::pageText(path, 1);
        for (const char* shown :
             {"INV-2025-001", "Jane Doe Studio", "Harbor", "Design", "1.50", "$150.00", "Mar 24, 2025"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);
        // The copy is the exported file, byte for byte.
        QCOMPARE(readFile(copyOf(QStringLiteral("INV-2025-001"))), readFile(path));
        // Only the chosen file is opened; the copy is written but not opened.
        QCOMPARE(f->desktop.openedFiles, QStringList{path});
    }

    // The PDF's money and dates follow the session's format categories, not the interface
    // language; its hours keep the point. (The PDF's text reads no-break spaces as spaces.)
    void exportFollowsTheRegionSettings_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"}
                                 << QStringList{"$150.00", "$100.00", "Mar 10, 2025", "Mar 24, 2025", "1.50"};
        // LANG stays English while the three LC_ categories are German: money moves to a decimal
        // comma with a trailing $, dates to day.month.year, and hours still show 1.50.
        QTest::newRow("English menus, German formats")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_MONETARY=de_DE.UTF-8",
                           "LC_NUMERIC=de_DE.UTF-8"}
            << QStringList{"150,00 $", "100,00 $", "10.03.2025", "24.03.2025", "1.50"};
        // Money and time take two locales other than LANG's German: Japanese money keeps $150.00,
        // and Swiss French dates spell the month in French.
        QTest::newRow("money and dates apart")
            << QStringList{"LANG=de_DE.UTF-8", "LC_MONETARY=ja_JP.UTF-8", "LC_TIME=fr_CH.UTF-8"}
            << QStringList{"$150.00", "$100.00", "10 mars 2025", "24 mars 2025", "1.50"};
        // LC_ALL outranks LANG and every LC_ variable, so C.UTF-8 decides both money and dates:
        // the $ gains a space and dates return to English.
        QTest::newRow("LC_ALL overrides")
            << QStringList{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8", "LC_MONETARY=de_DE.UTF-8", "LC_ALL=C.UTF-8"}
            << QStringList{"$ 150.00", "$ 100.00", "Mar 10, 2025", "Mar 24, 2025", "1.50"};
    }

    void exportFollowsTheRegionSettings()
    {
        QFETCH(QStringList, environment);
        // Where inLocaleChild returns false the test ends here without a check; the checks below
        // run only where it returns true, under the row's environment.
        if (!inLocaleChild(environment))
            return;
        QFETCH(QStringList, shown);
        const QString path = chosen.filePath(QStringLiteral("export.pdf"));
        QCOMPARE(exportTo(path), std::nullopt);
        const QString text = PopplerTools::pageText(path, 1);
        for (const QString& expected : shown)
            QVERIFY2(text.contains(expected), qUtf8Printable(expected + QStringLiteral(" in:\n") + text));
    }

    void exportWritesWhatARenderOnThisThreadWrites_data()
    {
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<int>("pieceMs");
        // The first row keeps the dialog's default piece time; the others set 0, which the row
        // names describe as one piece per event-loop turn.
        QTest::newRow("export, entries copied at once") << false << int(ProgressDialog::pieceMs);
        QTest::newRow("export, a piece per event-loop turn") << false << 0;
        QTest::newRow("reveal, a piece per event-loop turn") << true << 0;
    }

    // The document made on the worker from entries copied a piece at a time is the one made on
    // this thread, byte for byte.
    void exportWritesWhatARenderOnThisThreadWrites()
    {
        QFETCH(bool, reveal);
        QFETCH(int, pieceMs);
        ProgressDialog::setPieceMs(pieceMs);
        // Restores the default when the test returns, also when a QCOMPARE below returns early, so
        // later tests run with the usual piece time.
        const auto piecesAgain = qScopeGuard([] { ProgressDialog::setPieceMs(ProgressDialog::pieceMs); });
        const ProjectPtr design = entry->project();
        // 91 entries in all, the first and 90 made below, enough for four pages. Entry i starts on
        // day 1 + i % 28 of March at 08:00 plus i minutes and lasts 900 + 60 × i; for i = 30 that
        // is 3 March 08:30, lasting 2700.
        std::vector<TimeEntryPtr> more{entry};
        for (int i = 0; i < 90; ++i)
            more.push_back(f->entry(f->at(2025, 3, 1 + i % 28, 8) + 60 * i, 900 + 60 * i, design,
                                    QStringLiteral("Review round %1").arg(i)));
        // Bills the whole list to the invoice, the existing entry included.
        f->bill(more, invoice);
        const QString path = chosen.filePath(QStringLiteral("export.pdf"));
        // The reveal row writes only the copy; the export row writes both the chosen file and the
        // copy.
        if (reveal)
            revealCopy();
        else
            QCOMPARE(exportTo(path), std::nullopt);
        const QString here = chosen.filePath(QStringLiteral("here.pdf"));
        // The reference: a render on this thread from a model made now, with the profile's paper
        // size and the current region settings.
        InvoicePDFRenderer::renderInvoicePDF(makeRenderModel(*invoice, f->profiles.profile(), RegionSettings::current(),
                                                             f->calendar),
                                             f->profiles.profile().paperSize, here);
        QCOMPARE(PopplerTools::pageSizes(here).size(), 4);
        // No file is written at path in the reveal row, so there only the copy is compared.
        if (!reveal)
            QCOMPARE(withoutCreationDate(readFile(path)), withoutCreationDate(readFile(here)));
        QCOMPARE(withoutCreationDate(readFile(copyOf(QStringLiteral("INV-2025-001")))),
                 withoutCreationDate(readFile(here)));
    }

    void exportToAPlaceThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("the folder is a file") << false;
        QTest::newRow("the disk is full") << true;
    }

    void exportToAPlaceThatCannotBeWritten()
    {
        QFETCH(bool, diskFull);
        // An earlier PDF sits at the target, so the test can show that a failed export leaves its
        // bytes alone.
        const QString earlier = chosen.filePath(QStringLiteral("earlier.pdf"));
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF earlier") > 0);
        file.close();
        QString error;
        if (diskFull) {
            // The limit exists only in this block, so only the export runs under it and the reads
            // below do not.
            FileSizeLimit limit(100);
            error = failureOf([&] { exportTo(earlier); });
        } else {
            // earlier.pdf is a file, so no file can be made inside it.
            error = failureOf([&] { exportTo(earlier + QStringLiteral("/inside.pdf")); });
        }
        // Only the prefix is fixed; the rest of the message may vary with the cause.
        QVERIFY2(error.startsWith(QStringLiteral("Could not create the PDF file. ")), qPrintable(error));
        QCOMPARE(readFile(earlier), QByteArray("%PDF earlier"));
        // A failed export writes no copy and opens nothing.
        QVERIFY(!QFile::exists(copyOf(QStringLiteral("INV-2025-001"))));
        QVERIFY(f->desktop.openedFiles.isEmpty());
    }

    // The user's file stays when only the copy fails; it is not opened.
    void exportWithoutAnInvoicesFolder()
    {
        const QString folder = InvoicePDFRenderer::invoicesFolderURL();
        QVERIFY(QDir(folder).removeRecursively());
        // A plain file takes the folder's path, so the chosen file can be written while the copy
        // inside the folder cannot.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = chosen.filePath(QStringLiteral("export.pdf"));
        const QString error = failureOf([&] { exportTo(path); });
        // Removed before the checks, since a failing QVERIFY returns at once and would leave the
        // file in the folder's place for the tests that follow.
        QFile::remove(folder);
        QVERIFY(!error.isEmpty());
        // The chosen file keeps its content though the copy failed.
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(f->desktop.openedFiles.isEmpty());
    }

    void revealWritesTheCopyOfADraftEveryTime_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rewritten");
        // Only a draft's copy is rewritten on each reveal; a sent or paid copy stays as first
        // written.
        QTest::newRow("draft") << QStringLiteral("draft") << true;
        QTest::newRow("sent") << QStringLiteral("sent") << false;
        QTest::newRow("paid") << QStringLiteral("paid") << false;
    }

    void revealWritesTheCopyOfADraftEveryTime()
    {
        QFETCH(QString, status);
        QFETCH(bool, rewritten);
        // Set in memory without a save, which is enough for reveal to read.
        invoice->setStatusRaw(status);
        const QString copy = copyOf(QStringLiteral("INV-2025-001"));
        // Without a copy every status writes one.
        revealCopy();
        QVERIFY(QFile::exists(copy));
        QCOMPARE(f->desktop.revealedFiles, QStringList{copy});
        const QByteArray first = readFile(copy);

        // A notes change alters the render, so a rewritten copy differs in bytes and shows the
        // note in its text.
        invoice->setNotes(QStringLiteral("PO 4711"));
        revealCopy();
        QCOMPARE(readFile(copy) != first, rewritten);
        QCOMPARE(PopplerTools::pageText(copy, 1).contains(QStringLiteral("PO 4711")), rewritten);
        // Both reveals show the copy in the file manager, rewritten or not.
        QCOMPARE(f->desktop.revealedFiles.size(), 2);
    }

    void copyOfANumberWithSeparators()
    {
        // Both / and : are replaced by -, so the copy's name holds no path separator.
        invoice->setNumber(QStringLiteral("INV/2025:1"));
        revealCopy();
        QCOMPARE(QFileInfo(f->desktop.revealedFiles.last()).fileName(), QStringLiteral("INV-2025-1.pdf"));
    }

    void renumber_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("number");
        // Typed text is trimmed, so this is the current number and counts as no rename.
        QTest::newRow("same number with spaces") << QStringLiteral("draft") << QStringLiteral(" INV-2025-001 ")
                                                 << QString() << QStringLiteral("INV-2025-001");
        // The trailing newline is trimmed too.
        QTest::newRow("another number") << QStringLiteral("draft") << QStringLiteral(" X-1\n") << QString()
                                        << QStringLiteral("X-1");
        // Owned by the second invoice made in renumber().
        QTest::newRow("taken") << QStringLiteral("draft") << QStringLiteral("INV-2025-002")
                               << QStringLiteral("Another invoice already uses that number.")
                               << QStringLiteral("INV-2025-001");
        QTest::newRow("empty") << QStringLiteral("draft") << QStringLiteral("  ")
                               << QStringLiteral("The invoice number can't be empty.")
                               << QStringLiteral("INV-2025-001");
        QTest::newRow("sent") << QStringLiteral("sent") << QStringLiteral("X-1")
                              << QStringLiteral("Only draft invoices can be renumbered.")
                              << QStringLiteral("INV-2025-001");
        QTest::newRow("paid") << QStringLiteral("paid") << QStringLiteral("X-1")
                              << QStringLiteral("Only draft invoices can be renumbered.")
                              << QStringLiteral("INV-2025-001");
    }

    void renumber()
    {
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, number);
        // A second invoice of the same client holds INV-2025-002 for the taken row.
        f->invoice(QStringLiteral("INV-2025-002"), invoice->client(), QStringLiteral("draft"), f->at(2025, 3, 11),
                   f->at(2025, 3, 25));
        invoice->setStatusRaw(status);
        f->context().save();
        // A copy under the old number, so the test can see whether renumbering drops it.
        revealCopy();
        const QString oldCopy = copyOf(QStringLiteral("INV-2025-001"));

        // renumber returns nullopt on success; value_or(QString()) turns that into the empty error
        // of the rows that succeed.
        QCOMPARE(actions().renumber(typed).value_or(QString()), error);
        QCOMPARE(invoice->number(), number);
        // Either the new number was saved or the refused one left nothing pending.
        QVERIFY(!f->context().hasChanges());
        // Only a new number drops the old copy; none is written under the new one.
        const bool renamed = number != QStringLiteral("INV-2025-001");
        QCOMPARE(QFile::exists(oldCopy), !renamed);
        QVERIFY(!QFile::exists(copyOf(QStringLiteral("X-1"))));
    }

    void failedRenumberSaveRollsBack()
    {
        revealCopy();
        // The next save fails.
        f->context().faults().save = true;
        // The refused save comes back as a returned message.
        QVERIFY(actions().renumber(QStringLiteral("X-1")));
        f->context().faults().save = false;
        // The number is put back, nothing is left pending and the old copy stays.
        QCOMPARE(invoice->number(), QStringLiteral("INV-2025-001"));
        QVERIFY(!f->context().hasChanges());
        QVERIFY(QFile::exists(copyOf(QStringLiteral("INV-2025-001"))));
        // Later saves still work and carry nothing of the refused number.
        invoice->setNotes(QStringLiteral("later"));
        f->context().save();
        QCOMPARE(actions().renumber(QStringLiteral("X-2")), std::nullopt);
        QCOMPARE(invoice->number(), QStringLiteral("X-2"));
    }

    void deleteReleasesTheEntriesAndDropsTheCopy()
    {
        revealCopy();
        // nullopt means the invoice was deleted and the deletion saved.
        QCOMPARE(actions().deleteInvoice(), std::nullopt);
        QCOMPARE(f->context().fetchCount<Invoice>(), 0);
        // Released entries lose both their invoice and their billed rate.
        QCOMPARE(entry->invoice(), nullptr);
        QCOMPARE(entry->billedRateCents(), std::nullopt);
        QVERIFY(!f->context().hasChanges());
        // The copy goes with the invoice.
        QVERIFY(!QFile::exists(copyOf(QStringLiteral("INV-2025-001"))));
    }

    void failedDeleteKeepsInvoiceAndCopy()
    {
        revealCopy();
        f->context().faults().save = true;
        // The refused save comes back as a message instead of a deletion.
        QVERIFY(actions().deleteInvoice());
        f->context().faults().save = false;
        // The invoice, its entry link and its copy all stay.
        QCOMPARE(f->context().fetchCount<Invoice>(), 1);
        QCOMPARE(entry->invoice(), invoice);
        QVERIFY(QFile::exists(copyOf(QStringLiteral("INV-2025-001"))));
    }
};

QTEST_MAIN(InvoiceActionsTest)
#include "tst_invoiceactions.moc"
