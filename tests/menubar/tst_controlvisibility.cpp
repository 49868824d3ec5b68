// What the user must see of the kit's and the panel's controls, in both appearances: where a Tab
// put the keyboard focus (a click gives focus without the ring), and a switch that is off.

#include "QueuedWork.h"
#include "menubar/FooterIconButton.h"
#include "ui/Appearance.h"
#include "ui/CircleIconButtonStyle.h"
#include "ui/GlowButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/ToggleSwitch.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

using Factory = std::function<QWidget*()>;

// Makes a push button with the given text, lets `apply` style it, and hands the unparented widget
// to the caller.
QPushButton* styled(const std::function<void(QPushButton*)>& apply, const QString& text = QString())
{
    auto* button = new QPushButton(text);
    apply(button);
    return button;
}

} // namespace

// Registers Factory with the meta-type system, so QTest::addColumn and QFETCH can carry it through
// the data table.
Q_DECLARE_METATYPE(Factory)

class ControlVisibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Seven controls times two appearances gives fourteen rows, named like "glow-dark". Each row
    // holds a factory, so every row builds a fresh widget.
    void tabShowsTheFocus_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<Factory>("make");
        const QList<QPair<const char*, Factory>> controls = {
            {"glow",
             [] {
                 return styled([](QPushButton* b) { GlowButtonStyle::apply(b, true); }, QStringLiteral("Continue"));
             }},
            {"plain-glow",
             [] { return styled([](QPushButton* b) { GlowButtonStyle::apply(b, false); }, QStringLiteral("Open")); }},
            {"circle",
             [] { return styled([](QPushButton* b) { CircleIconButtonStyle::apply(b, Palette::crimson(), 28); }); }},
            {"flat",
             [] {
                 auto* button = new QPushButton(QStringLiteral("Skip"));
                 button->setFlat(true);
                 return static_cast<QWidget*>(button);
             }},
            {"footer",
             [] {
                 return static_cast<QWidget*>(new FooterIconButton(QStringLiteral("power"), QStringLiteral("Quit")));
             }},
            {"symbol",
             [] {
                 auto* button = new SymbolButton(QStringLiteral("xmark.circle.fill"), 13, Typography::Weight::regular,
                                                 Palette::tertiaryLabel());
                 return static_cast<QWidget*>(button);
             }},
            {"switch", [] { return static_cast<QWidget*>(new ToggleSwitch); }},
        };
        for (const char* appearance : {"light", "dark"}) {
            for (const auto& [name, make] : controls)
                QTest::addRow("%s-%s", name, appearance) << QString::fromLatin1(appearance) << make;
        }
    }

    void tabShowsTheFocus()
    {
        QFETCH(QString, appearance);
        QFETCH(Factory, make);
        applyAppearance(appearance);
        QWidget window;
        // The line edit comes before the control in the row, so Tab from it moves the focus to the
        // control.
        auto* row = new QHBoxLayout(&window);
        auto* before = new QLineEdit;
        QWidget* control = make();
        row->addWidget(before);
        row->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // While the resting picture is taken the line edit holds the focus, so `resting` shows the
        // control unfocused.
        before->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QImage resting = control->grab().toImage();

        // A click gives the focus without the ring.
        QTest::mousePress(control, Qt::LeftButton);
        QTest::mouseRelease(control, Qt::LeftButton);
        // A switch takes the click as a change: back to its resting state.
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
            button->setChecked(false);
        // The press and the switch's slide at their end.
        QVERIFY(settle(window));
        // This is checked only when the click gave the control focus; a control that takes no
        // focus on click has nothing to compare.
        if (control->hasFocus())
            QCOMPARE(control->grab().toImage(), resting);

        before->setFocus(Qt::OtherFocusReason);
        // Tab from the line edit must focus the control and change at least one pixel against the
        // resting picture.
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(control->hasFocus());
        QVERIFY2(control->grab().toImage() != resting, "Tab changed no pixel");
        // Goes back to the light appearance, so the next row starts from it.
        applyAppearance(QStringLiteral("light"));
    }

    void switchOffStandsOutFromItsRow_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void switchOffStandsOutFromItsRow()
    {
        QFETCH(QString, appearance);
        applyAppearance(appearance);
        QWidget row;
        // Auto fill paints the row with its background, so pixel (1, 1) shows the colour the
        // switch sits on.
        row.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&row);
        auto* toggle = new ToggleSwitch;
        layout->addWidget(toggle);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QImage pixels = row.grab().toImage();
        const QColor background = pixels.pixelColor(1, 1);
        // The outline across the middle of the track's right end, where the knob is not.
        const QPoint edge = toggle->geometry().topRight() + QPoint(0, toggle->height() / 2);
        const QColor outline = pixels.pixelColor(edge);
        QVERIFY2(contrast(outline, background) >= 2.0, qPrintable(outline.name() + u' ' + background.name()));
        applyAppearance(QStringLiteral("light"));
    }

private:
    static double luminance(const QColor& color)
    {
        const auto channel = [](double value) {
            // Turns a 0..1 channel into linear light: small values are divided by 12.92, larger
            // ones follow the 2.4 power curve.
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        // The weights sum to 1, so white gives 1 and black gives 0.
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    }

    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        // The lighter luminance always goes on top, so argument order does not matter. The ratio
        // runs from 1 for equal colours to 21 for white on black: (1 + 0.05) / (0 + 0.05).
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
};

QTEST_MAIN(ControlVisibilityTest)
#include "tst_controlvisibility.moc"
