// Renders the Clients and Projects sections with the sample library, their empty states and the
// two editors, in the light and the dark appearance, to PNG files under
// PELLWICK_TEST_OUTPUT/clients/ for review by eye.

#include "LibraryFixture.h"
#include "Screenshot.h"

#include "clients/ClientEditor.h"
#include "clients/ClientsView.h"
#include "clients/ProjectEditor.h"
#include "clients/ProjectsView.h"
#include "exchange/SampleData.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/AppearanceSetting.h"
#include "ui/Typography.h"

#include <QVBoxLayout>
#include <QtTest>

class ClientsScreenshotsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's own font, as it sets it at start.
    void initTestCase() { Typography::applyInterfaceFont(); }

    // Builds twelve rows: for each appearance, the four screens with sample data and the two list
    // screens without it. Row names follow the same pattern as the file name built in render, for
    // example "clients-empty-dark".
    void render_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("appearance");
        for (const char* appearance : {"light", "dark"}) {
            for (const char* screen : {"clients", "projects", "client-editor", "project-editor"})
                QTest::addRow("%s-%s", screen, appearance)
                    << QString::fromLatin1(screen) << true << QString::fromLatin1(appearance);
            for (const char* screen : {"clients", "projects"})
                QTest::addRow("%s-empty-%s", screen, appearance)
                    << QString::fromLatin1(screen) << false << QString::fromLatin1(appearance);
        }
    }

    void render()
    {
        QFETCH(QString, screen);
        QFETCH(bool, sample);
        QFETCH(QString, appearance);
        LibraryFixture f;
        // Each row sets the shared appearance itself, before any widget is built, so no row
        // depends on the setting left by the row before.
        Appearance::shared().setSetting(appearance == QLatin1String("dark") ? AppearanceSetting::dark
                                                                            : AppearanceSetting::light);
        if (sample) {
            seedSampleData(f.context(), LibraryFixture::now0, f.calendar);
        } else if (screen == QLatin1String("projects")) {
            f.client(QStringLiteral("Harbor"));
            f.save();
        }

        AppBackground window;
        window.resize(900, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* view = nullptr;
        // The "client" prefix matches both "clients" and "client-editor", so both get a
        // ClientsView. The two project screens get a ProjectsView.
        if (screen.startsWith(QLatin1String("client")))
            view = new ClientsView(f.environment());
        else
            view = new ProjectsView(f.environment());
        layout->addWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Settling after the window is exposed lets queued work finish before anything is grabbed.
        f.settle();
        const QString name = screen + (sample ? QString() : QStringLiteral("-empty")) + QLatin1Char('-') + appearance;

        if (screen == QLatin1String("client-editor")) {
            // This cast matches the type built above, since "client-editor" starts with "client".
            auto* clients = static_cast<ClientsView*>(view);
            // Editor rows are only generated with sample set, so the client is taken from the
            // seeded library.
            clients->editClient(f.context().fetch<Client>().front());
            QVERIFY(QTest::qWaitForWindowExposed(clients->openEditor()));
            f.settle();
            // Only the editor is captured, not the window behind it.
            QVERIFY(saveScreenshot(*clients->openEditor(), QStringLiteral("clients"), name));
        } else if (screen == QLatin1String("project-editor")) {
            auto* projects = static_cast<ProjectsView*>(view);
            projects->editProject(f.context().fetch<Project>().front());
            QVERIFY(QTest::qWaitForWindowExposed(projects->openEditor()));
            f.settle();
            QVERIFY(saveScreenshot(*projects->openEditor(), QStringLiteral("clients"), name));
        } else {
            QVERIFY(saveScreenshot(window, QStringLiteral("clients"), name));
        }
    }
};

QTEST_MAIN(ClientsScreenshotsTest)
#include "tst_clientsscreenshots.moc"
