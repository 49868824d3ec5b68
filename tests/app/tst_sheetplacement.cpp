// Every sheet of the main window opens centred over the window and inside the screen's available
// geometry, from each screen that presents it, as the first window shown and after others, with
// the window maximized or not; it shows at the size it keeps; and while it is open its top edge
// stays put as rows and captions come and go, unless the sheet would pass the screen's bottom:
// then it moves up, and only a sheet taller than the available height scrolls its body. Its
// fields keep their widths all the while. tests/CMakeLists.txt runs it once per screen: the
// offscreen default, 1440x900, 1024x640 and 1440x900 at scale 2.

#include "QueuedWork.h"
#include "ScreenFixture.h"

#include "app/LoginItem.h"
#include "app/MainView.h"
#include "app/MainWindow.h"
#include "app/SettingsView.h"
#include "app/WelcomeView.h"
#include "clients/ClientEditor.h"
#include "clients/ClientsView.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectsView.h"
#include "invoices/InvoicesView.h"
#include "invoices/NewInvoiceSheet.h"
#include "timesheet/CapsuleToggle.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/TimesheetView.h"
#include "ui/ChoicePicker.h"
#include "ui/DatePicker.h"
#include "ui/FittingScrollArea.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SheetDialog.h"
#include "ui/SheetScaffold.h"
#include "ui/ToggleSwitch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

namespace {

// Where each dialog was when it first came on the screen, before anything of it was drawn.
class FirstSight : public QObject
{
public:
    QHash<const QWindow*, QRect> frames;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed() && !frames.contains(window)) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() == window && qobject_cast<QDialog*>(widget)) {
                    frames.insert(window, widget->frameGeometry());
                    // A window made later may take the address.
                    connect(window, &QObject::destroyed, this, [this, window] { frames.remove(window); });
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Acme with time last week and this week and one billed entry, Globex with time to invoice from
// its card, Initech with none.
struct Library : ScreenFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ClientPtr globex = client(QStringLiteral("Globex"));
    ClientPtr initech = client(QStringLiteral("Initech"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    ProjectPtr docs = project(QStringLiteral("Docs"), acme);
    TimeEntryPtr edited;
    TimeEntryPtr billed;

    Library()
    {
        clock.set(TestCalendars::at(calendar, 2025, 6, 18, 14));
        finished(at(2025, 6, 10, 9), at(2025, 6, 10, 11), site);
        finished(at(2025, 6, 11, 9), at(2025, 6, 11, 10), docs);
        edited = finished(at(2025, 6, 17, 9), at(2025, 6, 17, 10), site, QStringLiteral("Review"));
        finished(at(2025, 6, 12, 9), at(2025, 6, 12, 12), project(QStringLiteral("Portal"), globex));
        billed = finished(at(2025, 5, 6, 9), at(2025, 5, 6, 10), site);
        bill({billed}, invoice(QStringLiteral("INV-2025-001"), acme, at(2025, 5, 12), at(2025, 5, 26)));
        BusinessProfile profile;
        profile.name = QStringLiteral("Jane Doe Studio");
        profiles.setProfile(profile);
        context().save();
    }

    Instant at(int year, int month, int day, int hour = 0) const
    {
        return TestCalendars::at(calendar, year, month, day, hour);
    }
};

// The dialog shown over the main window, if any.
QDialog* shownSheet(const MainWindow& window)
{
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void pick(QComboBox* picker, const QString& text)
{
    const int index = picker->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The widths of the fields of `sheet` shown now, each checked against the first width seen:
// the fields that changed, or none.
QStringList changedFieldWidths(const QWidget& sheet, QHash<const QWidget*, int>& widths)
{
    QStringList changed;
    for (const QWidget* field : sheet.findChildren<QWidget*>()) {
        const bool isField = qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field) ||
                             qobject_cast<const QAbstractSpinBox*>(field) || qobject_cast<const QPlainTextEdit*>(field);
        if (!isField || !field->isVisible())
            continue;
        const int width = widths.value(field, field->width());
        if (width != field->width())
            changed << QStringLiteral("%1 from %2 to %3")
                           .arg(QString::fromLatin1(field->metaObject()->className()))
                           .arg(width)
                           .arg(field->width());
        widths.insert(field, width);
    }
    return changed;
}

// Whether the sheet's body is held shorter than its content and scrolls.
bool scrolls(const QDialog& sheet)
{
    auto* dialog = qobject_cast<const SheetDialog*>(&sheet);
    return dialog && dialog->scaffold()->body()->verticalScrollBar()->maximum() > 0;
}

} // namespace

class SheetPlacementTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Library> library;
    std::unique_ptr<MainWindow> window;
    FirstSight firstSight;

    void showSection(SidebarItem item)
    {
        library->environment().navigate(item);
        QTRY_COMPARE(window->mainView()->shownSection(), item);
        QTRY_VERIFY(window->mainView()->screen() && window->mainView()->screen()->isVisible());
    }

    template <typename View>
    View* screen()
    {
        return qobject_cast<View*>(window->mainView()->screen());
    }

    // What the user may have had open before: the settings window, and an invoice created from a
    // client's card, which leads to the invoices.
    void visitOtherWindows()
    {
        SettingsView settings(library->profiles, library->context(), library->preferences, library->desktop,
                              LoginItem(library->folder.filePath(QStringLiteral("pellwick.desktop")),
                                        QStringLiteral("/usr/bin/pellwick")),
                              nullptr);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        settings.close();
        if (!window)
            return;
        showSection(SidebarItem::clients);
        screen<ClientsView>()->invoiceClient(library->globex);
        QTRY_VERIFY(shownSheet(*window));
        auto* sheet = qobject_cast<NewInvoiceSheet*>(shownSheet(*window));
        QVERIFY(sheet && sheet->defaultButton()->isEnabled());
        sheet->defaultButton()->click();
        QTRY_COMPARE(window->mainView()->shownSection(), SidebarItem::invoices);
        QTRY_VERIFY(!shownSheet(*window));
    }

    void open(const QString& sheet)
    {
        if (sheet == QLatin1String("welcome"))
            return;
        const SidebarItem section = sheet.startsWith(QLatin1String("entry"))      ? SidebarItem::timesheet
                                    : sheet.startsWith(QLatin1String("client"))   ? SidebarItem::clients
                                    : sheet.startsWith(QLatin1String("project"))  ? SidebarItem::projects
                                    : sheet == QLatin1String("invoice from card") ? SidebarItem::clients
                                                                                  : SidebarItem::invoices;
        showSection(section);
        if (sheet == QLatin1String("entry new"))
            screen<TimesheetView>()->newEntryButton()->click();
        else if (sheet == QLatin1String("entry edit"))
            screen<TimesheetView>()->editEntryAction(library->edited);
        else if (sheet == QLatin1String("entry on a day"))
            screen<TimesheetView>()->addEntryOnDayAction(library->at(2025, 6, 16));
        else if (sheet == QLatin1String("entry billed"))
            screen<TimesheetView>()->editEntryAction(library->billed);
        else if (sheet == QLatin1String("client new"))
            screen<ClientsView>()->addButton()->click();
        else if (sheet == QLatin1String("client edit"))
            screen<ClientsView>()->editClient(library->acme);
        else if (sheet == QLatin1String("project new"))
            screen<ProjectsView>()->addButton()->click();
        else if (sheet == QLatin1String("project edit"))
            screen<ProjectsView>()->editProject(library->site);
        else if (sheet == QLatin1String("invoice from card"))
            screen<ClientsView>()->invoiceClient(library->acme);
        else {
            // The invoices' shortcut works in the active window.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
        }
    }

    // The changes a user makes in the sheet that bring rows and captions or take them away.
    QList<std::function<void()>> changes(QDialog* sheet)
    {
        if (auto* editor = qobject_cast<EntryEditor*>(sheet)) {
            if (editor->isBilled())
                return {};
            return {[editor] {
                        editor->endPicker()->setValue(editor->draft().start);
                        Q_EMIT editor->endPicker()->valueEdited(editor->draft().start);
                        QCOMPARE(editor->captionText(), QStringLiteral("End must be after start."));
                    },
                    [editor] { editor->durationChip(60)->click(); },
                    [editor] { editor->notesField()->setPlainText(QStringLiteral("One\nTwo\nThree\nFour")); },
                    [editor] { editor->notesField()->clear(); }};
        }
        if (auto* editor = qobject_cast<ClientEditor*>(sheet)) {
            return {[editor] { editor->rateField()->setText(QStringLiteral("abc")); },
                    [editor] { editor->rateField()->setText(QStringLiteral("120")); },
                    [editor] { editor->customTermsSwitch()->click(); },
                    [editor] { editor->customTermsSwitch()->click(); },
                    [editor] { editor->addressField()->setPlainText(QStringLiteral("1\n2\n3\n4\n5")); }};
        }
        if (auto* editor = qobject_cast<ProjectEditor*>(sheet)) {
            return {[editor] { editor->overrideSwitch()->click(); }, [editor] { editor->overrideSwitch()->click(); },
                    [editor] { pick(editor->clientPicker(), QStringLiteral("Choose…")); },
                    [editor] { pick(editor->clientPicker(), QStringLiteral("Acme")); }};
        }
        if (auto* invoice = qobject_cast<NewInvoiceSheet*>(sheet)) {
            auto* client = invoice->findChild<ChoicePicker*>(QStringLiteral("client"));
            auto* period = invoice->findChild<ChoicePicker*>(QStringLiteral("period"));
            auto* tax = invoice->findChild<QLineEdit*>(QStringLiteral("tax"));
            return {[=] { pick(client, QStringLiteral("Acme")); },
                    [=] { type(tax, QStringLiteral("8.25")); },
                    [=] { pick(period, QStringLiteral("Custom")); },
                    [=] { pick(period, QStringLiteral("Last Week")); },
                    [=] { pick(client, QStringLiteral("Initech")); },
                    [=] { pick(client, QStringLiteral("Acme")); }};
        }
        if (auto* welcome = qobject_cast<WelcomeView*>(sheet)) {
            return {[welcome] { welcome->trailingButton()->click(); },
                    [welcome] { welcome->trailingButton()->click(); },
                    [welcome] { welcome->leadingButton()->click(); }};
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        qApp->installEventFilter(&firstSight);
        qInfo() << "screen" << QGuiApplication::primaryScreen()->availableGeometry() << "scale"
                << QGuiApplication::primaryScreen()->devicePixelRatio();
    }

    void cleanup()
    {
        window.reset();
        library.reset();
    }

    void sheetOpensCentredAndKeepsItsTop_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("afterOthers");
        for (const char* sheet :
             {"entry new", "entry edit", "entry on a day", "entry billed", "client new", "client edit", "project new",
              "project edit", "invoice from list", "invoice from card", "welcome"}) {
            for (const bool maximized : {false, true}) {
                for (const bool afterOthers : {false, true}) {
                    const QByteArray name = QByteArray(sheet) + (maximized ? ", maximized" : ", window") +
                                            (afterOthers ? ", after other windows" : ", first");
                    QTest::newRow(name.constData()) << QString::fromLatin1(sheet) << maximized << afterOthers;
                }
            }
        }
    }

    void sheetOpensCentredAndKeepsItsTop()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, maximized);
        QFETCH(bool, afterOthers);
        library = std::make_unique<Library>();
        const bool welcome = sheet == QLatin1String("welcome");
        library->preferences.setValue(PreferenceKey::didOnboard, !welcome);
        if (welcome && afterOthers)
            visitOtherWindows();
        window = std::make_unique<MainWindow>(library->environment());
        if (maximized)
            window->showMaximized();
        else
            window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (!welcome && afterOthers)
            visitOtherWindows();

        open(sheet);
        QTRY_VERIFY(shownSheet(*window));
        QDialog* shown = shownSheet(*window);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(settle(*shown));

        const QRect available = shown->screen()->availableGeometry();
        const QRect host = window->frameGeometry();
        const QRect opened = shown->frameGeometry();
        const QString where = QStringLiteral("sheet %1 (first seen at %2) over %3 in %4")
                                  .arg(describe(opened), describe(firstSight.frames.value(shown->windowHandle())),
                                       describe(host), describe(available));
        // It came on the screen where it stays: it was placed knowing its size.
        QVERIFY2(firstSight.frames.value(shown->windowHandle()) == opened, qPrintable(where));
        QVERIFY2(available.contains(opened), qPrintable(where));
        QVERIFY2(std::abs(opened.center().x() - host.center().x()) <= 1, qPrintable(where));
        // Centred top to bottom as well, unless that would take it off the screen.
        const int centredTop = std::clamp(host.center().y() - (opened.height() - 1) / 2, available.top(),
                                          std::max(available.top(), available.bottom() + 1 - opened.height()));
        QVERIFY2(std::abs(opened.top() - centredTop) <= 1, qPrintable(where));

        // What the body asks for: the sheet's height follows it while the screen has room.
        const auto wanted = [shown] {
            auto* dialog = qobject_cast<SheetDialog*>(shown);
            return dialog ? dialog->scaffold()->body()->sizeHint().height() : 0;
        };
        QSet<int> heights{wanted()};
        QHash<const QWidget*, int> widths;
        QVERIFY(changedFieldWidths(*shown, widths).isEmpty());
        QVERIFY2(!scrolls(*shown) || opened.height() == available.height(), qPrintable(where));
        const auto steps = changes(shown);
        for (qsizetype step = 0; step < steps.size(); ++step) {
            steps.at(step)();
            QVERIFY(settle(*shown));
            const QRect now = shown->frameGeometry();
            const QString after = QStringLiteral("after change %1: sheet %2, opened at %3 in %4")
                                      .arg(step + 1)
                                      .arg(describe(now), describe(opened), describe(available));
            // Its top stays while it fits below it; else the sheet moves up as far as it must.
            const int top = std::max(available.top(), std::min(opened.top(), available.bottom() + 1 - now.height()));
            QVERIFY2(now.top() == top, qPrintable(after));
            QVERIFY2(now.left() == opened.left(), qPrintable(after));
            QVERIFY2(available.contains(now), qPrintable(after));
            // The body scrolls only once the sheet takes the whole available height.
            QVERIFY2(!scrolls(*shown) || now.height() == available.height(), qPrintable(after));
            const QStringList changed = changedFieldWidths(*shown, widths);
            QVERIFY2(changed.isEmpty(), qPrintable(after + QStringLiteral(": ") + changed.join(u", ")));
            heights.insert(wanted());
        }
        // The changes did move rows in and out (the welcome pages keep their size).
        QVERIFY(welcome || steps.isEmpty() || heights.size() > 1);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
    }

    // A sheet that grows past the screen's bottom moves up; one taller than the available height
    // fills it and scrolls its body; shrunk again, it goes back to its place. Its field keeps its
    // width throughout, the scroll bar coming and going included.
    void aSheetMovesUpBeforeItScrolls()
    {
        QWidget host;
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* field = new QLineEdit;
        column->addWidget(field);
        auto* rows = new QWidget;
        rows->setFixedHeight(40);
        column->addWidget(rows);
        QPointer<SheetDialog> sheet = new SheetDialog(QStringLiteral("doc.text.fill"), {}, QStringLiteral("Growing"),
                                                      std::nullopt, 460, content, &host);
        const auto closeAgain = qScopeGuard([sheet] { delete sheet.data(); });
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(settle(*sheet));
        const QRect available = sheet->screen()->availableGeometry();
        const QRect opened = sheet->frameGeometry();
        const int width = field->width();
        QVERIFY2(opened.top() > available.top() + 20, qPrintable(describe(opened)));
        QVERIFY(!scrolls(*sheet));

        const auto grow = [&](int height) {
            rows->setFixedHeight(height);
            [&] { QVERIFY(settle(*sheet)); }();
            return QStringLiteral("sheet %1 for rows of %2, opened at %3 in %4")
                .arg(describe(sheet->frameGeometry()))
                .arg(height)
                .arg(describe(opened), describe(available));
        };
        // 20 past the bottom: up by 20, nothing scrolls.
        QString state = grow(40 + available.bottom() - opened.bottom() + 20);
        QVERIFY2(sheet->frameGeometry().top() == opened.top() - 20, qPrintable(state));
        QVERIFY2(sheet->frameGeometry().bottom() == available.bottom(), qPrintable(state));
        QVERIFY2(!scrolls(*sheet), qPrintable(state));
        QCOMPARE(field->width(), width);

        // Taller than the room: the whole available height, and the body scrolls under its bar.
        state = grow(available.height());
        QVERIFY2(sheet->frameGeometry().top() == available.top(), qPrintable(state));
        QVERIFY2(sheet->frameGeometry().bottom() == available.bottom(), qPrintable(state));
        QVERIFY2(scrolls(*sheet), qPrintable(state));
        QVERIFY(sheet->scaffold()->body()->shownBar()->isVisible());
        QCOMPARE(field->width(), width);

        state = grow(40);
        QVERIFY2(sheet->frameGeometry() == opened, qPrintable(state));
        QVERIFY2(!scrolls(*sheet), qPrintable(state));
        QVERIFY(!sheet->scaffold()->body()->shownBar()->isVisible());
        QCOMPARE(field->width(), width);
    }
};

QTEST_MAIN(SheetPlacementTest)
#include "tst_sheetplacement.moc"
