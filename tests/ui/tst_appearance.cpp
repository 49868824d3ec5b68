/*
 * Tests how the shared appearance follows a stored choice and how the desktop colour scheme is
 * read. AppAppearance ties the appearance preference to the process-wide Appearance::shared(), and
 * the first tests check that open windows, palettes, scroll bars and a stored choice follow it.
 * Because that state is shared by the whole process, those tests set an appearance with
 * applyAppearance again at their end so later ones start from a known state. The portal tests run
 * FakePortal on a private bus from its own thread through PortalOnABus, then drive a
 * DesktopColorScheme on the client connection. They are skipped when no dbus-daemon can be
 * started.
 */
#include "ContrastRatio.h"
#include "PrivateBus.h"
#include "QueuedWork.h"

#include "platform/Preferences.h"
#include "platform/gui/DesktopColorScheme.h"
#include "ui/AppAppearance.h"
#include "ui/AppBackground.h"
#include "ui/Appearance.h"
#include "ui/GlassCard.h"
#include "ui/Palette.h"
#include "ui/SearchPill.h"
#include "ui/SegmentedPicker.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One path and interface name serve object registration, signals and method calls alike.
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings part of a desktop portal, answering the colour scheme from its own thread so the
// scheme reader's blocking call can be served.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // value is what every read answers; with hasReadOne false the portal behaves as one that lacks
    // ReadOne.
    FakePortal(uint value, bool hasReadOne) : m_value(value), m_hasReadOne(hasReadOne) {}

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& group, const QString& key)
    {
        // With QDBusContext, once an error reply is sent the slot's return value is not delivered,
        // so the caller sees only the UnknownMethod error.
        if (!m_hasReadOne)
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne here"));
        return QDBusVariant(valueOf(group, key));
    }

    // Older portals wrap the value in one more variant.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(valueOf(group, key))));
    }

private:
    QVariant valueOf(const QString& group, const QString& key)
    {
        // Only the appearance group's color-scheme key is known; any other pair gets a NotFound
        // error instead of the value.
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
        return QVariant::fromValue(m_value);
    }

    uint m_value;
    bool m_hasReadOne;
};

// A bus of the test's own with a client connection and a fake portal served from its own
// thread; the portal is on the bus once published.
struct PortalOnABus
{
    // Members are built in declaration order, so the bus exists before both connections are made
    // from it; the portal and client use separate connections to the bus.
    PrivateBus bus;
    QDBusConnection portalBus = bus.connect();
    QDBusConnection clientBus = bus.connect();
    QThread thread;
    FakePortal portal;

    PortalOnABus(uint value, bool hasReadOne) : portal(value, hasReadOne)
    {
        // The portal is moved before the thread starts, so its slots run on that thread rather
        // than on the test's main thread.
        portal.moveToThread(&thread);
        thread.start();
    }
    ~PortalOnABus()
    {
        // The object is taken off the bus before its thread stops, so no call can reach it while
        // its thread is gone; the portal itself is destroyed after the body runs.
        portalBus.unregisterObject(portalPath);
        thread.quit();
        thread.wait();
    }
    bool connected() const { return portalBus.isConnected() && clientBus.isConnected(); }
    // The object is registered at the portal path first; the well-known service name is claimed
    // only when that succeeds, and both must succeed.
    bool publish()
    {
        return portalBus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots) &&
               portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
};

// Reads the middle pixel of a widget's grab: for a 120 by 80 card that is pixel (60, 40).
QColor centerPixel(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class AppearanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Preferences in a temporary folder start at light; changing that one key must restyle the
    // main window, a separate panel and the application palette.
    void appearanceSwitchRepaintsOpenWindows()
    {
        QTemporaryDir folder;
        Preferences preferences(folder.filePath(QStringLiteral("Pellwick.conf")));
        const PreferenceKey key = PreferenceKey::appearance;
        preferences.setValue(key, QStringLiteral("light"));

        AppBackground mainWindow;
        auto* layout = new QVBoxLayout(&mainWindow);
        auto* card = new GlassCard(16, 16, false);
        card->setFixedSize(120, 80);
        auto* search = new SearchPill(QStringLiteral("Search clients"));
        auto* picker = new SegmentedPicker({QStringLiteral("System"), QStringLiteral("Dark")});
        picker->setCurrentIndex(1);
        layout->addWidget(card);
        layout->addWidget(search);
        layout->addWidget(picker);
        auto* field = new QLineEdit;
        layout->addWidget(field);
        // The picker's first button is kept so its palette can be compared with the application
        // palette after the switch.
        const auto* segment = picker->findChildren<QPushButton*>().first();
        // The AppAppearance is parented to the main window, which owns and deletes it.
        new AppAppearance(preferences, &mainWindow);
        // A second window that does not wear the modifier itself, like the tray panel.
        GlassCard panel(12, 12, false);
        panel.resize(100, 60);

        mainWindow.show();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QVERIFY(!Appearance::shared().isDark());
        QCOMPARE(centerPixel(*card), Palette::surface().light());

        QSignalSpy switched(&Appearance::shared(), &Appearance::changed);
        preferences.setValue(key, QStringLiteral("dark"));
        // One preference write must give exactly one changed signal.
        QCOMPARE(switched.count(), 1);
        QVERIFY(Appearance::shared().isDark());
        QCOMPARE(centerPixel(*card), Palette::surface().dark());
        QCOMPARE(centerPixel(panel), Palette::surface().dark());
        QCOMPARE(search->field()->palette().color(QPalette::Text), Palette::primaryLabel().dark());
        // A field's outline stands out from the dark window around it.
        const QImage fieldPixels = field->grab().toImage();
        // The outline is sampled at the field's left edge, halfway down; its lightness must be at
        // least 30 above the window colour's.
        const QColor outline = fieldPixels.pixelColor(0, fieldPixels.height() / 2);
        QVERIFY2(outline.lightness() - QApplication::palette().color(QPalette::Window).lightness() >= 30,
                 qPrintable(outline.name()));
        // Widgets with a style sheet of their own take the new palette too.
        QCOMPARE(segment->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
        QCOMPARE(segment->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
        QCOMPARE(QApplication::palette().color(QPalette::Base), Palette::surface().dark());

        // A text that names no case follows the desktop: no portal here, a light window palette.
        preferences.setValue(key, QStringLiteral("Dark"));
        QCOMPARE(Appearance::shared().setting(), AppearanceSetting::system);
        QVERIFY(!Appearance::shared().isDark());
        QCOMPARE(centerPixel(panel), Palette::surface().light());
    }

    // A page scrolled to its top shows a handle at the top that stands out from its groove, in
    // both appearances (Fusion's handle was white on light grey and read as the end of the page).
    void scrollHandleStandsOutOnItsGroove_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void scrollHandleStandsOutOnItsGroove()
    {
        QFETCH(QString, appearance);
        applyAppearance(appearance);
        QScrollArea area;
        auto* page = new QWidget;
        // A 1200-pixel page in a 300-pixel area forces a vertical scroll bar whose value starts at
        // 0, so the handle sits at the top.
        page->setMinimumSize(100, 1200);
        area.setWidget(page);
        area.resize(200, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* bar = area.verticalScrollBar();
        // The option is filled from the bar's own state so the style computes the same handle and
        // groove rectangles it paints.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->value();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.upsideDown = false;
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        // At the top of the page the handle must start within 2 pixels of the groove's top.
        QVERIFY(handle.top() - groove.top() <= 2);
        const QImage pixels = bar->grab().toImage();
        const QColor handleColour = pixels.pixelColor(handle.center());
        // The groove is sampled in the empty part below the handle, halfway between the two
        // bottoms: a handle ending at 90 in a groove ending at 290 gives y = 190.
        const QColor grooveColour = pixels.pixelColor(groove.center().x(), (handle.bottom() + groove.bottom()) / 2);
        const double contrast = contrastRatio(handleColour, grooveColour);
        QVERIFY2(contrast >= 1.5,
                 qPrintable(
                     QStringLiteral("%1 on %2: %3").arg(handleColour.name(), grooveColour.name()).arg(contrast)));
        // Returns to following the desktop so later tests do not inherit this row's appearance.
        applyAppearance(QStringLiteral("system"));
    }

    // The stored dark choice exists before AppAppearance is made, yet the appearance stays light
    // until the window is shown.
    void storedChoiceWaitsUntilTheWindowShows()
    {
        applyAppearance(QStringLiteral("light"));
        QTemporaryDir folder;
        Preferences preferences(folder.filePath(QStringLiteral("Pellwick.conf")));
        preferences.setValue(PreferenceKey::appearance, QStringLiteral("dark"));
        AppBackground window;
        new AppAppearance(preferences, &window);
        QVERIFY(!Appearance::shared().isDark());
        window.show();
        QVERIFY(Appearance::shared().isDark());
        applyAppearance(QStringLiteral("light"));
    }

    void desktopSchemeFromThePortal_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("hasReadOne");
        QTest::addColumn<int>("expected");
        // Expected mappings: 1 gives dark, 2 light and 0 unknown; the last row makes ReadOne fail,
        // and the reader must still come back with dark.
        QTest::newRow("prefers dark") << 1u << true << int(DesktopColorScheme::Scheme::dark);
        QTest::newRow("prefers light") << 2u << true << int(DesktopColorScheme::Scheme::light);
        QTest::newRow("no preference") << 0u << true << int(DesktopColorScheme::Scheme::unknown);
        QTest::newRow("older portal without ReadOne") << 1u << false << int(DesktopColorScheme::Scheme::dark);
    }

    void desktopSchemeFromThePortal()
    {
        QFETCH(uint, value);
        QFETCH(bool, hasReadOne);
        QFETCH(int, expected);
        PortalOnABus desktop(value, hasReadOne);
        if (!desktop.bus.isRunning())
            QSKIP("dbus-daemon is not available");
        QVERIFY(desktop.connected());
        QVERIFY(desktop.publish());

        {
            // The scheme reader lives in an inner scope so it is destroyed before the bus, thread
            // and portal it talks to.
            DesktopColorScheme scheme(desktop.clientBus);
            QCOMPARE(int(scheme.scheme()), expected);

            // A change announced by the portal arrives through its signal.
            QSignalSpy changed(&scheme, &DesktopColorScheme::schemeChanged);
            QDBusMessage signal =
                QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
            signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                   << QVariant::fromValue(QDBusVariant(value == 1 ? 2u : 1u));
            QVERIFY(desktop.portalBus.send(signal));
            QVERIFY(changed.wait());
            QCOMPARE(scheme.scheme(),
                     value == 1 ? DesktopColorScheme::Scheme::light : DesktopColorScheme::Scheme::dark);

            // Other keys leave it alone.
            QDBusMessage other =
                QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
            other << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color")
                  << QVariant::fromValue(QDBusVariant(1u));
            QVERIFY(desktop.portalBus.send(other));
            // The portal answers a later question after the signal: once the answer is here, the
            // signal has come too.
            QDBusMessage question =
                QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), portalPath,
                                               settingsInterface, QStringLiteral("Read"));
            question << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
            // The reply comes from the same portal connection as the accent-color signal, sent
            // after it, so by the time it arrives the signal has reached the client.
            QCOMPARE(desktop.clientBus.call(question).type(), QDBusMessage::ReplyMessage);
            QVERIFY(runQueuedWork());
            // The unrelated key must not have raised a second change.
            QCOMPARE(changed.count(), 1);
        }
    }

    void aPortalStartedLaterIsRead_data()
    {
        QTest::addColumn<bool>("hasReadOne");
        QTest::newRow("current portal") << true;
        QTest::newRow("older portal without ReadOne") << false;
    }

    void aPortalStartedLaterIsRead()
    {
        QFETCH(bool, hasReadOne);
        PortalOnABus desktop(1u, hasReadOne);
        if (!desktop.bus.isRunning())
            QSKIP("dbus-daemon is not available");
        QVERIFY(desktop.connected());

        DesktopColorScheme scheme(desktop.clientBus);
        // Nothing is published yet, so the first read finds no portal and reports unknown.
        QCOMPARE(scheme.scheme(), DesktopColorScheme::Scheme::unknown);

        QSignalSpy changed(&scheme, &DesktopColorScheme::schemeChanged);
        // Publishing afterwards must be noticed by the reader and raise schemeChanged with the
        // portal's value, 1, read as dark.
        QVERIFY(desktop.publish());
        QVERIFY(changed.wait());
        QCOMPARE(scheme.scheme(), DesktopColorScheme::Scheme::dark);
    }

    void withoutABusTheSchemeIsUnknown()
    {
        // The connection points at a socket path that does not exist, so the reader has no bus to
        // ask and must report unknown.
        DesktopColorScheme scheme(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("none")));
        QCOMPARE(scheme.scheme(), DesktopColorScheme::Scheme::unknown);
    }
};

QTEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"
