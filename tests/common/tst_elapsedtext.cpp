// The running time's readout: only the characters that change roll, and only they repaint.

#include "ScreenFixture.h"

#include "common/ElapsedText.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QtTest>

class ElapsedTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Typography::applyInterfaceFont(); }

    void changedCharacters_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("rolling");
        QTest::newRow("one second") << "0:00:08"
                                    << "0:00:09" << QList<int>{6};
        QTest::newRow("ten seconds") << "0:00:09"
                                     << "0:00:10" << QList<int>{5, 6};
        // The colons stay put while every digit around them turns.
        QTest::newRow("an hour") << "0:59:59"
                                 << "1:00:00" << QList<int>{0, 2, 3, 5, 6};
        // A longer text has nothing to line up with: all of it rolls.
        QTest::newRow("ten hours") << "9:59:59"
                                   << "10:00:00" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("shorter") << "1:00"
                                 << "0:59:59" << QList<int>{0, 1, 2, 3, 4, 5, 6};
    }
    void changedCharacters()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<int>, rolling);
        QCOMPARE(KitText::changedCharacters(before, after), rolling);
    }

    void aTickRepaintsOnlyTheChangedDigits()
    {
        ScreenFixture f;
        f.running(f.clock.now() - 8, f.project(QStringLiteral("Site")));
        f.timer.tick();
        ElapsedText text(f.timer, 38);
        text.resize(text.sizeHint());
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QCOMPARE(text.text(), QStringLiteral("0:00:08"));
        QVERIFY(text.rollingCharacters().isEmpty());

        f.clock.advance(1);
        f.timer.tick();
        QCOMPARE(text.text(), QStringLiteral("0:00:09"));
        QCOMPARE(text.rollingCharacters(), QList<int>{6});
        // The repainted strip starts after the digits that stay and spans the full height.
        const double kept = QFontMetricsF(text.font()).horizontalAdvance(QStringLiteral("0:00:0"));
        const QRect strip = text.rollingRect();
        QVERIFY(strip.left() >= int(kept) - 1);
        QCOMPARE(strip.right(), text.rect().right());
        QCOMPARE(strip.height(), text.height());
        // At rest again once the roll is over.
        QTRY_VERIFY(text.rollingCharacters().isEmpty());
    }
};

QTEST_MAIN(ElapsedTextTest)
#include "tst_elapsedtext.moc"
