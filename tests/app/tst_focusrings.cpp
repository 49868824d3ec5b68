// Tab through the controls of each sheet and the settings' Business tab: at every step the focus
// ring shows on the focused control alone. The window holds what it would draw afresh (no ring,
// or part of one, is left where the focus was), every control but the focused one looks as it
// does at rest, and a focused text field looks otherwise.

#include "ScreenFixture.h"
#include "Screenshot.h"

#include "app/BusinessSettings.h"
#include "app/SettingsView.h"
#include "clients/ClientEditor.h"
#include "clients/ProjectEditor.h"
#include "invoices/NewInvoiceSheet.h"
#include "timesheet/EntryEditor.h"
#include "timesheet/TimesheetModel.h"
#include "ui/FieldFrame.h"
#include "ui/ToggleSwitch.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

namespace {

// Acme with an hourly rate, custom terms and time last week; a project on it.
struct Library : ScreenFixture
{
    ClientPtr acme = client(QStringLiteral("Acme"));
    ProjectPtr site = project(QStringLiteral("Site"), acme);
    QWidget host;
    std::unique_ptr<TimesheetModel> timesheet;

    Library()
    {
        clock.set(TestCalendars::at(calendar, 2025, 3, 19, 10));
        acme->setDueDays(30);
        finished(TestCalendars::at(calendar, 2025, 3, 11, 9), TestCalendars::at(calendar, 2025, 3, 11, 11), site,
                 QStringLiteral("Review"));
        site->setRateOverrideCents(15000);
        context().save();
        host.resize(900, 700);
        host.show();
    }

    QWidget* open(const QString& name)
    {
        if (name == QLatin1String("client editor"))
            return new ClientEditor(environment(), acme, &host);
        if (name == QLatin1String("new client"))
            return new ClientEditor(environment(), nullptr, &host);
        if (name == QLatin1String("project editor"))
            return new ProjectEditor(environment(), site, &host);
        if (name == QLatin1String("entry editor")) {
            timesheet =
                std::make_unique<TimesheetModel>(timer, preferences, clock.clock(), [this] { return calendar; });
            return new EntryEditor(*timesheet, nullptr, std::nullopt, &host);
        }
        if (name == QLatin1String("new invoice"))
            return new NewInvoiceSheet(environment(), acme, {}, &host);
        auto* settings = new SettingsView(profiles, context(), preferences, desktop,
                                          LoginItem(folder.filePath(QStringLiteral("autostart.desktop")),
                                                    QStringLiteral("/usr/bin/pellwick")),
                                          nullptr);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        settings->tabs()->setCurrentWidget(settings->businessSettings());
        return settings;
    }
};

// The window's pixels as painted so far, and as it paints them afresh.
QImage painted(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fresh(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where `control` draws its ring in a picture of `window`: a field set in a frame is ringed by
// the frame.
QImage ringArea(const QImage& picture, QWidget* window, QWidget* control)
{
    QWidget* owner = qobject_cast<FieldFrame*>(control->parentWidget()) ? control->parentWidget() : control;
    const qreal ratio = picture.devicePixelRatio();
    return picture.copy(QRect(owner->mapTo(window, QPoint()) * ratio, owner->size() * ratio));
}

QString nameOf(const QWidget* control)
{
    return QStringLiteral("%1 \"%2\" at %3,%4")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
        .arg(control->mapTo(control->window(), QPoint()).x())
        .arg(control->mapTo(control->window(), QPoint()).y());
}

} // namespace

class FocusRingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A steady caret: a blink would differ between two pictures.
        QApplication::setCursorFlashTime(0);
    }

    void oneRingAtATime_data()
    {
        QTest::addColumn<QString>("sheet");
        for (const char* sheet :
             {"client editor", "new client", "project editor", "entry editor", "new invoice", "business settings"})
            QTest::newRow(sheet) << QString::fromLatin1(sheet);
    }

    void oneRingAtATime()
    {
        QFETCH(QString, sheet);
        Library f;
        QWidget* window = f.open(sheet);
        const QPointer<QWidget> guard(window);
        const auto closeAgain = qScopeGuard([guard] { delete guard.data(); });
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Laid out for good (a picker takes its width a moment after showing) before pictures
        // taken at different steps are compared.
        settledGrab(*window);

        // The walk: each control the focus stops at, once, with the window as painted then.
        QList<QWidget*> chain;
        QList<QImage> pictures;
        for (int press = 0; press < 80; ++press) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && focus->window() == window);
            if (!chain.isEmpty() && focus == chain.first())
                break;
            if (chain.isEmpty() || focus != chain.last()) {
                QVERIFY2(!chain.contains(focus), qPrintable(nameOf(focus)));
                const QString where = QStringLiteral("focus on %1 after %2 Tabs").arg(nameOf(focus)).arg(press);
                QTRY_VERIFY2(painted(window) == fresh(window), qPrintable(where));
                chain << focus;
                pictures << painted(window);
            }
            // A date field's sections take Tabs of their own before the focus moves on.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QVERIFY(QApplication::focusWidget() == chain.first());
        QVERIFY(chain.size() > 3);

        for (qsizetype step = 0; step < chain.size(); ++step) {
            for (qsizetype other = 0; other < chain.size(); ++other) {
                QWidget* control = chain.at(other);
                // At rest: as just after the focus left it.
                const QImage rest = ringArea(pictures.at((other + 1) % chain.size()), window, control);
                const QImage now = ringArea(pictures.at(step), window, control);
                const QString what =
                    QStringLiteral("%1 with the focus on %2").arg(nameOf(control), nameOf(chain.at(step)));
                if (other != step)
                    QVERIFY2(now == rest, qPrintable(what));
                else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
                    QVERIFY2(now != rest, qPrintable(what));
            }
        }
    }
};

QTEST_MAIN(FocusRingsTest)
#include "tst_focusrings.moc"
