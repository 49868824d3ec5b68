// The running time's readout: only the characters that change roll, and only they repaint.

#include "ScreenFixture.h"

#include "common/ElapsedText.h"
#include "ui/Typography.h"

#include <QFontMetricsF>
#include <QScreen>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// A readout at 38 points on the screen, eight seconds into an entry.
struct Readout : ScreenFixture
{
    std::unique_ptr<ElapsedText> text;

    Readout()
    {
        running(clock.now() - 8, project(QStringLiteral("Site")));
        timer.tick();
        text = std::make_unique<ElapsedText>(timer, 38);
        text->resize(text->sizeHint());
        text->show();
    }

    void tick()
    {
        clock.advance(1);
        timer.tick();
    }
};

} // namespace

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
        Readout readout;
        ElapsedText& text = *readout.text;
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QCOMPARE(text.text(), QStringLiteral("0:00:08"));
        QVERIFY(text.rollingCharacters().isEmpty());

        readout.tick();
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

    void aReadoutOfAnEntryKeepsItsFinalTime_data()
    {
        QTest::addColumn<bool>("followsEntry");
        QTest::addColumn<double>("endsAfter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stopped") << true << 0.0 << "0:00:09";
        QTest::newRow("stopped at an earlier time") << true << -4.0 << "0:00:05";
        QTest::newRow("not following the entry") << false << 0.0 << "0:00:00";
    }

    // Stopped, a readout that follows its entry shows the length it ended with, not "0:00:00".
    void aReadoutOfAnEntryKeepsItsFinalTime()
    {
        QFETCH(bool, followsEntry);
        QFETCH(double, endsAfter);
        QFETCH(QString, shown);
        Readout readout;
        ElapsedText& text = *readout.text;
        if (followsEntry)
            text.setEntry(readout.timer.running());
        readout.tick();
        QCOMPARE(text.text(), QStringLiteral("0:00:09"));
        if (endsAfter < 0)
            readout.timer.stopTrackingAt(readout.clock.now() + endsAfter);
        else
            readout.timer.stopTracking();
        QCOMPARE(readout.timer.elapsedLongText(), QString());
        QCOMPARE(text.text(), shown);
    }

    // Late in the roll, with the new digit close to its place, nothing of the old one is drawn
    // above it; at rest the text is exactly what a fresh paint gives.
    void theOldDigitLeavesNoTrace()
    {
        Readout readout;
        ElapsedText& text = *readout.text;
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        const QImage rest = text.grab().toImage();
        // The first row with ink at rest: the digits' tops.
        int top = 0;
        while (top < rest.height() && rest.copy(0, top, rest.width(), 1) == rest.copy(0, 0, rest.width(), 1))
            ++top;
        QVERIFY(top > 2 && top < rest.height());

        readout.tick();
        // No event runs between here and the picture: the roll stays where it is put.
        auto* roll = text.findChild<QVariantAnimation*>();
        QVERIFY(roll && roll->state() == QAbstractAnimation::Running);
        roll->setCurrentTime(roll->duration() * 6 / 10);
        QCOMPARE(text.rollingCharacters(), QList<int>{6});
        const QImage late = text.grab().toImage();
        const QRect strip = text.rollingRect();
        const QRect above(strip.left(), 0, strip.width(), top - 2);
        const qreal ratio = late.devicePixelRatio();
        QCOMPARE(late.copy(QRect(above.topLeft() * ratio, above.size() * ratio)),
                 rest.copy(QRect(above.topLeft() * ratio, above.size() * ratio)));

        QTRY_VERIFY(text.rollingCharacters().isEmpty());
        QTRY_COMPARE(text.screen()->grabWindow(text.winId()).toImage().convertToFormat(QImage::Format_RGB32),
                     text.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(ElapsedTextTest)
#include "tst_elapsedtext.moc"
