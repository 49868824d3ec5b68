/*
 * Tests the getting-started card, which shows five setup steps, a progress bar and a count of the
 * steps done. Each test gets a new ScreenFixture from init, and makeCard places a card inside a
 * new host widget built from that fixture's environment. The tests change the business profile and
 * the store, then check that the steps tick themselves off and that the card shows or hides as the
 * last step is done or undone. They also check where each step's button leads, how the hide button
 * animates, and whether the empty progress bar stands out from the surface in both light and dark.
 */
#include "QueuedWork.h"
#include "ScreenFixture.h"
#include "TransitionMotions.h"

#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "timesheet/GettingStartedCard.h"
#include "ui/Appearance.h"
#include "ui/HoverCard.h"
#include "ui/Palette.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QtTest>

class GettingStartedTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> fixture;
    std::unique_ptr<QWidget> host;

    ModelContext& context() { return fixture->context(); }
    Preferences& defaults() { return fixture->preferences; }

    // Replacing host destroys the previous host and the card parented to it, so only one card
    // exists at a time.
    GettingStartedCard* makeCard()
    {
        host = std::make_unique<QWidget>();
        auto* card = new GettingStartedCard(fixture->environment(), host.get());
        host->show();
        return card;
    }

    static QList<bool> doneFlags(const GettingStartedCard& card)
    {
        QList<bool> flags;
        for (const auto& step : card.steps())
            flags.append(step.done);
        return flags;
    }

    // The profile is read, changed and written back, so the rest of the profile stays as it was.
    void setBusinessName(const QString& name)
    {
        BusinessProfile profile = fixture->profiles.profile();
        profile.name = name;
        fixture->profiles.setProfile(profile);
    }

    ProjectPtr addClientAndProject()
    {
        auto project = fixture->project(QStringLiteral("Site"), fixture->client(QStringLiteral("Acme")));
        // Saving makes the new client and project visible to the card.
        context().save();
        return project;
    }

private Q_SLOTS:
    void init() { fixture = std::make_unique<ScreenFixture>(); }

    void cleanup()
    {
        // The host, and with it the card, is destroyed before the fixture whose environment the
        // card was built from.
        host.reset();
        fixture.reset();
    }

    void freshLibraryShowsEveryStepOpen()
    {
        GettingStartedCard* card = makeCard();
        QVERIFY(card->isVisible());
        QCOMPARE(card->subtitle(), QStringLiteral("0 of 5 done"));
        QStringList titles;
        for (const auto& step : card->steps())
            titles.append(step.title);
        QCOMPARE(titles,
                 (QStringList{"Business details", "Add a client", "Add a project", "Track time", "First invoice"}));
        // Every step starts open, so all five buttons are enabled and the bar shows 0 of a maximum
        // of 5.
        for (int id = 0; id < 5; ++id)
            QVERIFY(card->stepButton(id)->isEnabled());
        QCOMPARE(card->progressBar()->value(), 0);
        QCOMPARE(card->progressBar()->maximum(), 5);

        // "Track time" leads nowhere.
        QTest::mouseClick(card->stepButton(3), Qt::LeftButton);
        // The step opens neither a main section nor the settings.
        QVERIFY(!defaults().contains(PreferenceKey::mainSection));
        QCOMPARE(fixture->settingsOpenings, 0);
    }

    void stepsLeadWhereTheyAreDone_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("settings");
        // A null section means the step changes no section. Business details opens the settings
        // once instead.
        QTest::newRow("business details") << 0 << QString() << 1;
        QTest::newRow("client") << 1 << "Clients" << 0;
        QTest::newRow("project") << 2 << "Projects" << 0;
        QTest::newRow("invoice") << 4 << "Invoices" << 0;
    }
    void stepsLeadWhereTheyAreDone()
    {
        QFETCH(int, step);
        QFETCH(QString, section);
        QFETCH(int, settings);
        GettingStartedCard* card = makeCard();
        QTest::mouseClick(card->stepButton(step), Qt::LeftButton);
        // The preference is only written when a section is expected.
        QCOMPARE(defaults().contains(PreferenceKey::mainSection), !section.isNull());
        if (!section.isNull())
            QCOMPARE(defaults().stringValue(PreferenceKey::mainSection), section);
        QCOMPARE(fixture->settingsOpenings, settings);
    }

    void stepsTickThemselvesOff()
    {
        GettingStartedCard* card = makeCard();
        // A name of spaces counts.
        setBusinessName(QStringLiteral("   "));
        QCOMPARE(doneFlags(*card), (QList<bool>{true, false, false, false, false}));
        // A finished step's button is disabled.
        QVERIFY(!card->stepButton(0)->isEnabled());
        QCOMPARE(card->subtitle(), QStringLiteral("1 of 5 done"));

        const ProjectPtr project = addClientAndProject();
        project->setArchived(true);
        // Archiving the project still leaves the client and project steps done.
        context().save();
        QTRY_COMPARE(doneFlags(*card), (QList<bool>{true, true, true, false, false}));

        // A running entry is not tracked time yet.
        fixture->timer.startTracking(project);
        // runQueuedWork has to report that it ran something before the flag is checked.
        QVERIFY(runQueuedWork());
        QCOMPARE(doneFlags(*card).at(3), false);
        // After two minutes the entry is stopped, so it becomes finished time and step 3 counts as
        // done.
        fixture->clock.advance(120);
        fixture->timer.stopTracking();
        QTRY_COMPARE(doneFlags(*card).at(3), true);
        QCOMPARE(card->subtitle(), QStringLiteral("4 of 5 done"));
        QCOMPARE(card->progressBar()->value(), 4);
        QVERIFY(card->isVisible());

        // The last step removes the card; losing it again brings the card back.
        auto invoice =
            fixture->invoice(QStringLiteral("INV-2025-001"), nullptr, fixture->clock.now(), fixture->clock.now());
        context().save();
        QTRY_VERIFY(!card->isVisible());
        context().deleteRecord(invoice);
        context().save();
        QTRY_VERIFY(card->isVisible());
    }

    // Hiding is stored at once; the card fades out while its room closes, and is gone at the end.
    void hidingStaysHidden()
    {
        // StillAnimations keeps the transition from running by itself, so its motions can be
        // inspected and then finished by hand.
        StillAnimations still;
        GettingStartedCard* card = makeCard();
        QCOMPARE(card->hideButton()->accessibleName(), QStringLiteral("Hide checklist"));
        QCOMPARE(card->hideButton()->toolTip(), QStringLiteral("Hide"));
        const int height = card->height();
        QTest::mouseClick(card->hideButton(), Qt::LeftButton);
        QVERIFY(defaults().boolValue(PreferenceKey::hideGettingStarted));
        auto* hiding = qobject_cast<TransitionEffect*>(card->graphicsEffect());
        QVERIFY(hiding);
        QVERIFY(card->isVisible());
        // The card closes its room from its current height down to 0 while fading from 1 to 0,
        // both over 350 ms.
        QCOMPARE(transitionMotions(hiding),
                 (QStringList{QStringLiteral("maximumHeight %1>0 350ms of the widget").arg(height),
                              "opacity 1>0 350ms"}));
        // A change of the store meanwhile leaves the animation be.
        addClientAndProject();
        QCoreApplication::processEvents();
        QVERIFY(card->isVisible());
        // Once the transition ends, the card is hidden, its effect is removed and its maximum
        // height is restored.
        finishTransition(hiding);
        QVERIFY(!card->isVisible());
        QVERIFY(!card->graphicsEffect());
        QCOMPARE(card->maximumHeight(), QWIDGETSIZE_MAX);
        // A new card (the next launch) stays hidden too.
        QVERIFY(!makeCard()->isVisible());
    }

    // At 0 of 5 the bar is all track: it must stand out from the card in either appearance.
    void emptyTrackShows_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void emptyTrackShows()
    {
        QFETCH(QString, appearance);
        applyAppearance(appearance);
        GettingStartedCard* card = makeCard();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        const QImage bar = card->progressBar()->grab().toImage();
        // The pixel in the middle of the bar is compared with the resolved surface colour. Their
        // lightness must differ by at least 24.
        const QColor middle = bar.pixelColor(bar.width() / 2, bar.height() / 2);
        const QColor surface = Palette::surface().resolved();
        QVERIFY2(std::abs(middle.lightness() - surface.lightness()) >= 24,
                 qPrintable(middle.name() + QStringLiteral(" on ") + surface.name()));
        // The light appearance is restored so that later tests do not inherit the dark one.
        applyAppearance(QStringLiteral("light"));
    }
};

QTEST_MAIN(GettingStartedTest)
#include "tst_gettingstarted.moc"
