// The running timer's dot: 7 points in a layout, with a ring that grows past them as it pulses.

#include "common/PulseDot.h"

#include <QHBoxLayout>
#include <QtTest>

class PulseDotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The ring is drawn over what lies around the dot, while the dot's box, and the room it
    // takes in its row, stay 7 points.
    void theRingReachesPastTheDotsBox()
    {
        QWidget host;
        QPalette white = host.palette();
        white.setColor(QPalette::Window, Qt::white);
        host.setPalette(white);
        host.setAutoFillBackground(true);
        // Held a level down, as in a card: a picture of the whole draws the dot in its place too.
        auto* inner = new QWidget;
        (new QHBoxLayout(&host))->addWidget(inner);
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(6);
        auto* dot = new PulseDot(QColor(255, 0, 0));
        auto* next = new QWidget;
        next->setFixedSize(30, 7);
        row->addWidget(dot);
        row->addWidget(next);
        row->addStretch(1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(dot->size(), QSize(7, 7));
        QCOMPARE(next->x(), dot->x() + 7 + 6);

        // Outward from 0 to 1 over 1.2 s, eased out, again and again.
        QVariantAnimation& pulse = dot->pulse();
        QVERIFY(dot->isPulsing());
        QCOMPARE(pulse.duration(), 1200);
        QCOMPARE(pulse.loopCount(), -1);
        QCOMPARE(pulse.startValue().toDouble(), 0.0);
        QCOMPARE(pulse.endValue().toDouble(), 1.0);
        QCOMPARE(pulse.easingCurve().type(), QEasingCurve::OutQuad);
        // At the end of a round the ring is 2.4 times the dot, centred on it, and gone.
        pulse.pause();
        pulse.setCurrentTime(1199);
        QVERIFY(std::abs(dot->ringRect().width() - 7 * 2.4) < 0.01);
        QCOMPARE(dot->ringRect().center(), QRectF(dot->rect()).center());
        QVERIFY(dot->ringOpacity() < 0.001);

        // A quarter of the way the ring reaches about 5.6 points from the dot's centre, at a
        // quarter of its opacity lost: drawn past the box, not beyond the ring.
        pulse.setCurrentTime(300);
        QImage shown(host.size() * 2, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(2);
        host.render(&shown);
        const QPointF centre = QRectF(dot->mapTo(&host, QPointF()), QSizeF(dot->size())).center();
        const auto at = [&](QPointF offset) {
            return shown.pixelColor(((centre + offset) * shown.devicePixelRatio()).toPoint());
        };
        QCOMPARE(at({0, 0}), QColor(255, 0, 0));
        const QColor ring = at({4.5, 0});
        QVERIFY2(ring.red() == 255 && ring.green() < 230, qPrintable(ring.name()));
        QCOMPARE(at({8, 0}), QColor(Qt::white));
        QCOMPARE(at({0, -8}), QColor(Qt::white));
    }
};

QTEST_MAIN(PulseDotTest)
#include "tst_pulsedot.moc"
