#include "platform/gui/DesktopColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString readOneMethod = QStringLiteral("ReadOne");
const QString readMethod = QStringLiteral("Read");
// The first read happens before any window shows; a missing portal must not stall start-up.
constexpr int readTimeoutMs = 300;

// Read wraps the value in one more variant than ReadOne does; unwrap whatever arrives.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// 1 is "prefer dark", 2 "prefer light"; 0 ("no preference") leaves the choice to the desktop's
// own palette.
DesktopColorScheme::Scheme schemeFromValue(const QVariant& value)
{
    bool ok = false;
    const uint number = unwrapped(value).toUInt(&ok);
    if (!ok)
        return DesktopColorScheme::Scheme::unknown;
    if (number == 1)
        return DesktopColorScheme::Scheme::dark;
    if (number == 2)
        return DesktopColorScheme::Scheme::light;
    return DesktopColorScheme::Scheme::unknown;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QDBusMessage)));
    // At a login the portal can start after the program: read the preference once it is there.
    auto* watcher = new QDBusServiceWatcher(portalService, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { readLater(readOneMethod); });
    readInitialValue();
}

QDBusMessage DesktopColorScheme::request(const QString& method) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceGroup << colorSchemeKey;
    return call;
}

bool DesktopColorScheme::takeReply(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        setScheme(schemeFromValue(reply.arguments().constFirst()));
        return true;
    }
    // Older portals lack ReadOne; any other failure means there is no portal to ask.
    return reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
}

void DesktopColorScheme::readInitialValue()
{
    for (const QString& method : {readOneMethod, readMethod}) {
        if (takeReply(m_bus.call(request(method), QDBus::Block, readTimeoutMs)))
            return;
    }
}

void DesktopColorScheme::readLater(const QString& method)
{
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(request(method)), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, method] {
        pending->deleteLater();
        if (!takeReply(pending->reply()) && method == readOneMethod)
            readLater(readMethod);
    });
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == appearanceGroup &&
        arguments[1].toString() == colorSchemeKey)
        setScheme(schemeFromValue(arguments[2]));
}

void DesktopColorScheme::setScheme(Scheme scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    Q_EMIT schemeChanged();
}
