#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// The desktop's colour-scheme preference, read from the desktop portal's settings when the portal
// is or becomes available, and followed through its SettingChanged signal. Without a bus or a
// portal it stays Unknown and silent.
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    enum class Scheme { unknown, dark, light };

    explicit DesktopColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    Scheme scheme() const { return m_scheme; }

Q_SIGNALS:
    void schemeChanged();

public Q_SLOTS:
    // The portal's SettingChanged signal (D-Bus delivers signals to public slots only).
    void onSettingChanged(const QDBusMessage& message);

private:
    QDBusMessage request(const QString& method) const;
    // True once the reply settled the question, false when the portal lacks `method`.
    bool takeReply(const QDBusMessage& reply);
    // Before any window shows: a short blocking read.
    void readInitialValue();
    // A portal that appears later is asked without blocking.
    void readLater(const QString& method);
    void setScheme(Scheme scheme);

    QDBusConnection m_bus;
    Scheme m_scheme = Scheme::unknown;
};
