/*
 * Checks the menu bar label that a timer and the preferences feed: which styles exist with their
 * stored names and titles, the symbol, text and tooltip for each style and running state, and when
 * the label emits `changed`. Each test builds a PanelFixture, whose clock stands at Monday 10:00,
 * so an entry started 65 minutes earlier reads "1:05". label() writes the style before the label
 * is constructed, while announcesStartStopMinuteAndStyle changes it on a live label and expects
 * exactly one `changed` for it.
 */
#include "PanelFixture.h"

#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarStyle.h"
#include "ui/Symbols.h"

#include <QSignalSpy>
#include <QtTest>

class MenuBarLabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void styles()
    {
        // The order of allCases is fixed, and so is the order in which the titles below are
        // compared.
        QCOMPARE(allCases<MenuBarStyle>(),
                 QList<MenuBarStyle>({MenuBarStyle::time, MenuBarStyle::timeAndProject, MenuBarStyle::icon}));
        QStringList titles;
        for (MenuBarStyle style : allCases<MenuBarStyle>()) {
            // Each style must survive a round trip through its stored raw string.
            QCOMPARE(fromRawValue<MenuBarStyle>(rawValue(style)), style);
            titles << menuBarStyleTitle(style);
        }
        QCOMPARE(titles, QStringList({"Elapsed time", "Time and project", "Icon only"}));
        // Raw values parse case-sensitively: "Time" and "ICON" give no style at all.
        QVERIFY(!fromRawValue<MenuBarStyle>(QStringLiteral("Time")));
        QVERIFY(!fromRawValue<MenuBarStyle>(QStringLiteral("ICON")));
    }

    // The rows show the cutting rule: a project name of up to 18 characters stays whole, and a
    // longer one keeps its first 17 and gains an ellipsis. "Quarterly Planning" has 18 and stays,
    // while "Quarterly Planning!" has 19 and becomes "Quarterly Plannin…". Characters are counted
    // as the user sees them, not as code units.
    void label_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle icon") << "icon"
                                   << "Site" << false << "clock"
                                   << "";
        // A style that does not parse still shows the plain clock while idle, like every idle row.
        QTest::newRow("idle other") << "xyz"
                                    << "Site" << false << "clock"
                                    << "";
        QTest::newRow("time") << "time"
                              << "Site" << true << "record.circle"
                              << "1:05";
        // "Time" does not parse (see styles), yet the running label shows the elapsed time, just
        // as "time" does.
        QTest::newRow("case differs") << "Time"
                                      << "Site" << true << "record.circle"
                                      << "1:05";
        QTest::newRow("icon") << "icon"
                              << "Site" << true << "record.circle"
                              << "";
        QTest::newRow("time and project") << "timeAndProject"
                                          << "Site" << true << "record.circle"
                                          << "1:05 \u00B7 Site";
        // With no project the separator stays and nothing follows it.
        QTest::newRow("no project") << "timeAndProject"
                                    << "" << true << "record.circle"
                                    << "1:05 \u00B7 ";
        QTest::newRow("18 characters whole") << "timeAndProject"
                                             << "Quarterly Planning" << true << "record.circle"
                                             << "1:05 \u00B7 Quarterly Planning";
        QTest::newRow("19 characters cut") << "timeAndProject"
                                           << "Quarterly Planning!" << true << "record.circle"
                                           << "1:05 \u00B7 Quarterly Plannin\u2026";
        // The 21 characters are cut after the 17th, which is a space, and the space stays in front
        // of the ellipsis.
        QTest::newRow("cut keeps trailing space") << "timeAndProject"
                                                  << "Website Redesign 2025" << true << "record.circle"
                                                  << "1:05 \u00B7 Website Redesign \u2026";
        // Family emoji (one character of seven code points) and e + combining accent.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        const QString accent = QStringLiteral("e\u0301");
        QTest::newRow("emoji kept whole") << "timeAndProject" << QString(family).repeated(18) << true << "record.circle"
                                          << QStringLiteral("1:05 \u00B7 ") + QString(family).repeated(18);
        // Twenty families count as twenty characters, so 17 stay, and no family's seven code
        // points are split.
        QTest::newRow("emoji cut between")
            << "timeAndProject" << QString(family).repeated(20) << true << "record.circle"
            << QStringLiteral("1:05 \u00B7 ") + QString(family).repeated(17) + QChar(0x2026);
        // Nineteen accented e's give 17 kept; the cut falls between pairs and never between an e
        // and its accent.
        QTest::newRow("accents cut between")
            << "timeAndProject" << QString(accent).repeated(19) << true << "record.circle"
            << QStringLiteral("1:05 \u00B7 ") + QString(accent).repeated(17) + QChar(0x2026);
    }

    void label()
    {
        QFETCH(QString, style);
        QFETCH(QString, projectName);
        QFETCH(bool, running);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        PanelFixture f;
        f.preferences.setValue(PreferenceKey::menuBarStyle, style);
        MenuBarLabel label(f.timer, f.preferences);
        // The entry starts 65 minutes before monday10, which gives "1:05". An empty name means an
        // entry without a project.
        if (running)
            f.running(f.monday10 - 65 * 60, projectName.isEmpty() ? nullptr : f.project(projectName));
        QCOMPARE(label.symbolName(), symbol);
        // The symbol name and the icon must agree.
        QCOMPARE(Symbols::symbolName(label.icon()), symbol);
        QCOMPARE(label.text(), text);
        // The tooltip names the program and says what the label says, or that nothing runs.
        const QString state = !text.isEmpty() ? text
                              : running       ? QStringLiteral("tracking")
                                              : QStringLiteral("not tracking");
        QCOMPARE(label.toolTip(), QStringLiteral("Pellwick \u2014 ") + state);
    }

    void announcesStartStopMinuteAndStyle()
    {
        PanelFixture f;
        MenuBarLabel label(f.timer, f.preferences);
        QSignalSpy changed(&label, &MenuBarLabel::changed);
        const ProjectPtr site = f.project(QStringLiteral("Site"));
        f.timer.startTracking(site);
        QVERIFY(changed.count() > 0);
        QCOMPARE(label.text(), QStringLiteral("0:00"));

        changed.clear();
        // After 30 seconds the minute shown is unchanged, so no `changed` is emitted.
        f.clock.advance(30);
        f.timer.tick();
        QCOMPARE(changed.count(), 0);
        // The second 30 seconds completes a minute, and the text rolls to "0:01".
        f.clock.advance(30);
        f.timer.tick();
        QVERIFY(changed.count() > 0);
        QCOMPARE(label.text(), QStringLiteral("0:01"));

        changed.clear();
        f.preferences.setValue(PreferenceKey::menuBarStyle, QStringLiteral("icon"));
        // A style change emits exactly one `changed`, and the icon style shows no text.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(label.text(), QString());

        // The spy is not cleared, so more than one signal means the stop added at least one to the
        // style change's one.
        f.timer.stopTracking();
        QVERIFY(changed.count() > 1);
        QCOMPARE(label.symbolName(), QStringLiteral("clock"));
    }
};

QTEST_MAIN(MenuBarLabelTest)
#include "tst_menubarlabel.moc"
