// The settings window as a whole: its size and tabs, and its three tabs rendered in the light and
// the dark appearance to PNG files under PELLWICK_TEST_OUTPUT/settings/ for review by eye.

#include "QueuedWork.h"
#include "Screenshot.h"
#include "SettingsFixture.h"
#include "app/BusinessSettings.h"
#include "app/GeneralSettings.h"
#include "app/LaunchOptions.h"
#include "invoicing/LogoStore.h"
#include "ui/Appearance.h"
#include "ui/KitText.h"
#include "ui/SystemImageLabel.h"
#include "ui/ToggleSwitch.h"
#include "ui/Typography.h"

#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// Each test builds its own SettingsFixture and asks it for a window, sometimes handing it a login
// item and an Updater; the two tests that store a logo through LogoStore remove it again at their
// end. initTestCase runs before the other slots: it sets the interface font before any widget is
// measured and creates the folder that render writes into. render is data-driven: render_data
// yields six rows, one for each appearance and tab, and each row applies its appearance before the
// fixture builds the window.
class SettingsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Typography::applyInterfaceFont();
        // mkpath also succeeds when the folder already exists, so repeated runs pass here.
        QVERIFY(QDir().mkpath(outputFolder()));
    }

    void tabsAreLabelledWithTheirSymbols()
    {
        SettingsFixture fixture;
        auto view = fixture.window();
        QCOMPARE(view->size(), QSize(520, 620));
        QTabBar* bar = view->tabs()->tabBar();
        QCOMPARE(bar->count(), 3);
        const QList<QPair<QString, QString>> expected = {{"Business", "building.2"},
                                                         {"Invoices", "doc.text"},
                                                         {"General", "gearshape"}};
        for (int i = 0; i < 3; ++i) {
            // Each tab's title and symbol are read from the SystemImageLabel set as its left-side
            // button, not from the tab text. qobject_cast yields null for any other widget, and
            // the QVERIFY stops the test before that null is used.
            auto* label = qobject_cast<SystemImageLabel*>(bar->tabButton(i, QTabBar::LeftSide));
            QVERIFY(label);
            QCOMPARE(label->title(), expected[i].first);
            QCOMPARE(label->symbolName(), expected[i].second);
        }
        // Return in a field presses no button of the window.
        const QList<QPushButton*> buttons = view->findChildren<QPushButton*>();
        // The lower bound keeps the loop below from passing with no buttons to check.
        QVERIFY(buttons.size() >= 8);
        for (QPushButton* button : buttons)
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->text()));
    }

    void reopeningReadsTheStateAfresh()
    {
        SettingsFixture fixture;
        const LoginItem item = fixture.loginItem();
        auto view = fixture.window(item);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        BusinessSettings* business = view->businessSettings();
        GeneralSettings* general = view->generalSettings();
        auto* loginSwitch = general->findChild<ToggleSwitch*>(QStringLiteral("launchAtLogin"));
        // A logo that does not read leaves an error line; the login item is switched on.
        fixture.desktop.answer = QStringLiteral(PELLWICK_TEST_DATA "/logo-not-an-image.png");
        business->chooseLogo();
        QVERIFY(business->logoError());
        loginSwitch->click();
        QVERIFY(item.isEnabled());
        view->close();

        // Meanwhile a logo is stored and the login item removed elsewhere.
        QImage logo(120, 40, QImage::Format_ARGB32);
        logo.fill(Qt::darkCyan);
        QVERIFY(logo.save(fixture.path(QStringLiteral("logo.png"))));
        LogoStore::saveLogo(fixture.path(QStringLiteral("logo.png")));
        // The login item is removed directly, bypassing the window, so the next show has to notice
        // the change on its own.
        QVERIFY(!item.unregisterItem());

        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // After reopening, the stored logo is present, and the earlier error is cleared both in
        // state and in the hidden error line.
        QVERIFY(business->logo());
        QVERIFY(!business->logoError());
        QVERIFY(!business->findChild<KitText*>(QStringLiteral("logoError"))->isVisible());
        QVERIFY(!loginSwitch->isChecked());
        // Reading the state registered nothing.
        QVERIFY(!item.isEnabled());
        LogoStore::removeLogo();
    }

    void noLabelIsCut()
    {
        SettingsFixture fixture;
        Updater updater(QStringLiteral("http://127.0.0.1:9/appcast.xml"),
                        LaunchOptions({QStringLiteral("pellwick")}, QProcessEnvironment()));
        // With an Updater passed in, the General tab also lays out its update controls.
        auto view = fixture.window(fixture.loginItem(), &updater);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        bool sawTrayLabel = false;
        for (int tab = 0; tab < 3; ++tab) {
            view->tabs()->setCurrentIndex(tab);
            // Queued work is run first so the new tab has finished laying out before widths are
            // compared.
            QVERIFY(runQueuedWork());
            for (KitText* text : view->tabs()->widget(tab)->findChildren<KitText*>()) {
                // Wrapping labels may be narrower than their hint, so only visible single-line
                // labels are checked.
                if (!text->isVisible() || text->hasHeightForWidth())
                    continue;
                sawTrayLabel |= text->text() == QLatin1String("System tray while tracking");
                QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->text()));
            }
        }
        // This proves the General tab's labels were reached and measured.
        QVERIFY(sawTrayLabel);
    }

    void render_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<int>("tab");
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (int tab = 0; tab < 3; ++tab)
                QTest::newRow(qPrintable(appearance + u'-' + QString::number(tab))) << appearance << tab;
        }
    }

    void render()
    {
        QFETCH(QString, appearance);
        QFETCH(int, tab);
        // The appearance is set before the fixture exists, so the window is built in it.
        applyAppearance(appearance);
        SettingsFixture fixture;
        BusinessProfile profile = fixture.profiles.profile();
        profile.name = QStringLiteral("Northwind Studio");
        profile.address = QStringLiteral("12 Harbour Lane\n20457 Hamburg");
        profile.email = QStringLiteral("hello@northwind.example");
        profile.paymentInstructions = QStringLiteral("IBAN DE89 3704 0044 0532 0130 00");
        // In basis points, 1900 is 19.00 %.
        profile.defaultTaxBasisPoints = 1900;
        profile.taxLabel = QStringLiteral("VAT");
        fixture.profiles.setProfile(profile);
        QImage logo(480, 120, QImage::Format_ARGB32);
        logo.fill(QColor(0x7C, 0x6C, 0xFF));
        const QString logoFile = fixture.path(QStringLiteral("logo.png"));
        QVERIFY(logo.save(logoFile));
        LogoStore::saveLogo(logoFile);

        // An update service that is enabled, so the General tab shows its controls.
        Updater updater(QStringLiteral("http://127.0.0.1:9/appcast.xml"),
                        LaunchOptions({QStringLiteral("pellwick")}, QProcessEnvironment()));
        auto view = fixture.window(fixture.loginItem(), &updater);
        // The tab is selected before showing, so the first exposed frame already shows it.
        view->tabs()->setCurrentIndex(tab);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const QString names[] = {QStringLiteral("business"), QStringLiteral("invoices"), QStringLiteral("general")};
        const QImage image = settledGrab(*view);
        // For example, the row with tab 1 and dark writes invoices-dark.png.
        QVERIFY(image.save(outputFolder() + names[tab] + QLatin1Char('-') + appearance + QStringLiteral(".png")));
        LogoStore::removeLogo();
    }

private:
    // The trailing slash lets file names be appended directly.
    static QString outputFolder() { return QStringLiteral(PELLWICK_TEST_OUTPUT "/settings/"); }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
