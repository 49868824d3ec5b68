// The welcome pages: the texts fade out and in from page to page, and the sheet fits its screen
// with the page dots and the buttons in sight. tests/CMakeLists.txt runs it again on a laptop's
// screen at twice the scale (720x450 to the program) and at two and a half (576x360).

#include "TransitionMotions.h"

#include "app/WelcomeView.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/PageDots.h"
#include "ui/ScreenRoom.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// The widget holding a page's texts, found by its kicker ("STEP 1").
QWidget* textsOf(const WelcomeView& sheet, const QString& kicker)
{
    for (KitText* text : sheet.findChildren<KitText*>()) {
        if (text->text() == kicker)
            return text->parentWidget();
    }
    return nullptr;
}

void finishAll(const WelcomeView& sheet)
{
    for (TransitionEffect* effect : sheet.findChildren<TransitionEffect*>())
        finishTransition(effect);
}

} // namespace

class WelcomeViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qInfo() << "screen" << QGuiApplication::primaryScreen()->availableGeometry() << "scale"
                << QGuiApplication::primaryScreen()->devicePixelRatio();
    }

    // The page's texts fade out in their place while the next page's fade in, going on or back.
    void textsFadeOutAndIn_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("Continue") << false;
        QTest::newRow("Back") << true;
    }
    void textsFadeOutAndIn()
    {
        QFETCH(bool, back);
        StillAnimations still;
        WelcomeView sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        if (back) {
            sheet.trailingButton()->click();
            finishAll(sheet);
        }
        const QString from = back ? QStringLiteral("STEP 2") : QStringLiteral("STEP 1");
        const QString to = back ? QStringLiteral("STEP 1") : QStringLiteral("STEP 2");
        const QPointer<QWidget> leaving = textsOf(sheet, from);
        const QRect place = leaving->geometry();
        (back ? sheet.leadingButton() : sheet.trailingButton())->click();

        QWidget* entering = textsOf(sheet, to);
        QCOMPARE(sheet.shownTexts().at(0), to);
        auto* fadingOut = qobject_cast<TransitionEffect*>(leaving->graphicsEffect());
        auto* fadingIn = qobject_cast<TransitionEffect*>(entering->graphicsEffect());
        QVERIFY(fadingOut && fadingIn);
        QCOMPARE(transitionMotions(fadingOut), QStringList{"opacity 1>0 450ms"});
        QCOMPARE(transitionMotions(fadingIn), QStringList{"opacity 0>1 450ms"});
        QVERIFY(leaving->isVisible());
        QCOMPARE(leaving->geometry(), place);
        QCOMPARE(entering->geometry(), place);

        finishTransition(fadingOut);
        finishTransition(fadingIn);
        QVERIFY(!leaving);
        QVERIFY(!entering->graphicsEffect());
        QVERIFY(entering->isVisible());
    }

    // Whatever the screen, the whole sheet is on it and the dots and buttons are in sight, in the
    // same place on every page. What gives way is the body: first the icon's box, down to the
    // icon itself, then it scrolls.
    void fitsItsScreen()
    {
        WelcomeView sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QRect available = ScreenRoom::available(sheet);
        const auto frame = [&sheet] { return sheet.geometry().marginsAdded(ScreenRoom::frame(sheet)); };
        QTRY_VERIFY2(available.contains(frame()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                 .arg(frame().x())
                                                                 .arg(frame().y())
                                                                 .arg(frame().width())
                                                                 .arg(frame().height())));
        // Where the dots are, the buttons' rows and outer edges (a longer label grows its
        // button inwards), and whether all of each shows.
        const auto places = [&] {
            QStringList where;
            for (QWidget* part : QList<QWidget*>{sheet.dots(), sheet.leadingButton(), sheet.trailingButton()}) {
                const QRect rect(part->mapTo(&sheet, QPoint()), part->size());
                where << QStringLiteral("%1 %2 %3-%4%5")
                             .arg(part == sheet.dots() ? rect.left() : 0)
                             .arg(part == sheet.trailingButton() ? rect.right() : rect.left())
                             .arg(rect.top())
                             .arg(rect.bottom())
                             .arg(part->visibleRegion() == QRegion(part->rect()) ? "" : " partly hidden");
            }
            return where;
        };
        const QStringList first = places();
        QVERIFY2(!first.join(u' ').contains(QStringLiteral("hidden")), qPrintable(first.join(QStringLiteral("; "))));
        auto* body = sheet.findChild<QScrollArea*>();
        QWidget* iconBox = sheet.findChild<IconBadge*>()->parentWidget();
        QVERIFY(iconBox->height() >= 72 && iconBox->height() <= 130);
        if (body->verticalScrollBar()->maximum() > 0)
            QCOMPARE(iconBox->height(), 72);
        QCOMPARE(textsOf(sheet, QStringLiteral("STEP 1"))->parentWidget()->height(), 130);

        for (int page = 1; page < 3; ++page) {
            sheet.trailingButton()->click();
            finishAll(sheet);
            QTRY_COMPARE(places(), first);
            QVERIFY(available.contains(frame()));
        }
        // To look at: the last page on this screen, its button's longer label whole.
        QTRY_COMPARE(sheet.trailingButton()->width(), sheet.trailingButton()->sizeHint().width());
        QDir().mkpath(QStringLiteral(PELLWICK_TEST_OUTPUT));
        QVERIFY(sheet.grab().save(QStringLiteral(PELLWICK_TEST_OUTPUT "/welcome-on-%1x%2.png")
                                      .arg(available.width())
                                      .arg(available.height())));
    }
};

QTEST_MAIN(WelcomeViewTest)
#include "tst_welcomeview.moc"
