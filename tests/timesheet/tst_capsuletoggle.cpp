// The capsule on/off button: toggled by click and keyboard, at its ideal size.

#include "timesheet/CapsuleToggle.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

class CapsuleToggleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test, so every toggle below is built and measured after the interface
    // font is applied.
    void initTestCase() { Typography::applyInterfaceFont(); }

    void togglesByClickAndKeyboard()
    {
        CapsuleToggle toggle(QStringLiteral("Unbilled"), QStringLiteral("tray.full"),
                             Typography::font(12.5, Typography::Weight::medium), QMarginsF(11, 6, 11, 6));
        // The spy counts every flip of the checked state: the click checks and the Space key
        // unchecks, so the count is 2 before the toggle is disabled.
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
        toggle.show();
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(toggle.isChecked());
        toggle.setFocus();
        QTest::keyClick(&toggle, Qt::Key_Space);
        QVERIFY(!toggle.isChecked());
        QCOMPARE(toggled.count(), 2);
        // A disabled toggle ignores the click, so it stays unchecked.
        toggle.setEnabled(false);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(!toggle.isChecked());
    }

    void keepsItsIdealSize()
    {
        const QFont font = Typography::font(11, Typography::Weight::semibold);
        CapsuleToggle plain(QStringLiteral("1h30"), std::nullopt, font, QMarginsF(8, 3, 8, 3));
        CapsuleToggle withSymbol(QStringLiteral("1h30"), QStringLiteral("clock"), font, QMarginsF(8, 3, 8, 3));
        // The symbol only widens the capsule. Both toggles share font, text and margins, so their
        // heights match.
        QVERIFY(withSymbol.sizeHint().width() > plain.sizeHint().width());
        QCOMPARE(plain.sizeHint().height(), withSymbol.sizeHint().height());
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->addWidget(&plain);
        // 10 by 10 is far below the toggle's hint. The comparison after show() checks that the
        // layout still gives it exactly its size hint, neither squeezed nor stretched.
        row.resize(10, 10);
        row.show();
        QCOMPARE(plain.size(), plain.sizeHint());
        // `row` is destroyed before `plain` and a QWidget deletes its children. So the stack-owned
        // toggle is taken out of the layout and unparented first.
        layout->removeWidget(&plain);
        plain.setParent(nullptr);
    }
};

QTEST_MAIN(CapsuleToggleTest)
#include "tst_capsuletoggle.moc"
