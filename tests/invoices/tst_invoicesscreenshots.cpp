// Renders the Invoices section on the sample library, one picture per kind of invoice selected
// (draft, sent, overdue, paid) and the empty section, in the light and the dark appearance, to PNG
// files under PELLWICK_TEST_OUTPUT/invoices/ for review by eye; and checks that a screen taken
// from dark back to light keeps nothing of the dark.

#include "InvoiceFixture.h"
#include "Screenshot.h"

#include "exchange/SampleData.h"
#include "invoices/InvoiceNotesSection.h"
#include "invoices/InvoicesView.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/GrowingTextEdit.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// The sample library (an overdue sent invoice and a draft) with a sent invoice not yet due and a
// paid one beside them.
void fillLibrary(InvoiceFixture& f)
{
    seedSampleData(f.context(), f.clock.now(), f.calendar);
    f.profiles.setProfile(ProfileStore(sampleDefaults()).profile());
    const ClientPtr client = f.context().fetch<Client>().front();
    const ProjectPtr project = client->projects().front();
    const Instant now = f.clock.now();
    InvoicePtr sent =
        f.invoice(QStringLiteral("INV-2025-101"), client, QStringLiteral("sent"), now - 3 * 86400, now + 11 * 86400,
                  {f.entry(now - 40 * 86400, 3 * 3600, project, QStringLiteral("Workshop"))});
    sent->setNotes(QStringLiteral("PO 4471"));
    InvoicePtr paid =
        f.invoice(QStringLiteral("INV-2025-090"), client, QStringLiteral("paid"), now - 45 * 86400, now - 31 * 86400,
                  {f.entry(now - 50 * 86400, 5.5 * 3600, project, QStringLiteral("Review"))});
    paid->setPaidAt(now - 33 * 86400);
    f.context().save();
}

InvoicePtr invoiceWithStatus(InvoiceFixture& f, const QString& kind)
{
    const Instant now = f.clock.now();
    for (const InvoicePtr& invoice : f.context().fetch<Invoice>()) {
        const bool overdue = invoice->isOverdue(now, f.calendar);
        if (kind == QLatin1String("overdue") ? overdue : (!overdue && invoice->statusRaw() == kind))
            return invoice;
    }
    return nullptr;
}

struct Screen
{
    AppBackground window;
    InvoicesView* view;

    explicit Screen(InvoiceFixture& f)
    {
        window.resize(1180, 820);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new InvoicesView(f.environment());
        layout->addWidget(view);
        window.show();
        view->appear();
    }
};

// Pixels whose colours differ by more than a little.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 24)
                ++count;
        }
    return count;
}

} // namespace

class InvoicesScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { applyAppearance(QStringLiteral("light")); }

    void render_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QString>("kind");
        for (const char* appearance : {"light", "dark"})
            for (const char* kind : {"draft", "notes", "sent", "overdue", "paid", "empty"})
                QTest::addRow("%s-%s", kind, appearance)
                    << QString::fromLatin1(appearance) << QString::fromLatin1(kind);
    }

    void render()
    {
        QFETCH(QString, appearance);
        QFETCH(QString, kind);
        applyAppearance(appearance);
        InvoiceFixture f;
        if (kind != QLatin1String("empty"))
            fillLibrary(f);
        Screen screen(f);
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        if (kind != QLatin1String("empty")) {
            const InvoicePtr invoice =
                invoiceWithStatus(f, kind == QLatin1String("notes") ? QStringLiteral("draft") : kind);
            QVERIFY(invoice);
            screen.view->setSelection(invoice->persistentModelID());
        }
        if (kind == QLatin1String("notes")) {
            // The draft's notes field with the focus, outlined as the other fields.
            QVERIFY(QTest::qWaitForWindowActive(&screen.window));
            auto* notes = screen.window.findChild<InvoiceNotesSection*>()->field();
            notes->setFocus();
            QTRY_VERIFY(notes->hasFocus());
        }
        QVERIFY(settle(screen.window));
        QVERIFY(saveScreenshot(screen.window, QStringLiteral("invoices"), kind + QLatin1Char('-') + appearance));
    }

    void darkThenLightKeepsNothingDark()
    {
        applyAppearance(QStringLiteral("light"));
        InvoiceFixture f;
        fillLibrary(f);
        Screen screen(f);
        QVERIFY(QTest::qWaitForWindowExposed(&screen.window));
        screen.view->setSelection(invoiceWithStatus(f, QStringLiteral("overdue"))->persistentModelID());
        const QImage light = settledGrab(screen.window);
        applyAppearance(QStringLiteral("dark"));
        const QImage dark = settledGrab(screen.window);
        QVERIFY(differingPixels(light, dark) > light.width() * light.height() / 2);
        applyAppearance(QStringLiteral("light"));
        const QImage again = settledGrab(screen.window);
        QVERIFY(saveScreenshot(screen.window, QStringLiteral("invoices"), QStringLiteral("overdue-dark-then-light")));
        QCOMPARE(differingPixels(light, again), 0);
    }
};

QTEST_MAIN(InvoicesScreenshotsTest)
#include "tst_invoicesscreenshots.moc"
