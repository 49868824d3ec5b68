#include "platform/Preferences.h"

#include <QHash>
#include <QStandardPaths>

namespace {

const QHash<QString, QVariant>& defaults()
{
    static const QHash<QString, QVariant> table{
        {QString::fromLatin1(Preferences::Key::mainSection), QStringLiteral("Timesheet")},
        {QString::fromLatin1(Preferences::Key::didOnboard), false},
        {QString::fromLatin1(Preferences::Key::hideGettingStarted), false},
        {QString::fromLatin1(Preferences::Key::menuBarStyle), QStringLiteral("time")},
        {QString::fromLatin1(Preferences::Key::appearance), QStringLiteral("system")},
        {QString::fromLatin1(Preferences::Key::weeklyGoalHours), 0},
        {QString::fromLatin1(Preferences::Key::timesheetRange), QStringLiteral("This Week")},
        {QString::fromLatin1(Preferences::Key::timesheetUnbilledOnly), false},
    };
    return table;
}

} // namespace

Preferences::Preferences(const QString& filePath, QObject* parent)
    : QObject(parent), m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Preferences::~Preferences() = default;

Preferences& Preferences::standard()
{
    static Preferences* preferences = new Preferences(standardFilePath());
    return *preferences;
}

QString Preferences::standardFilePath()
{
    return suiteFilePath(QStringLiteral("Pellwick"));
}

QString Preferences::suiteFilePath(const QString& suiteName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick/") +
           suiteName + QStringLiteral(".conf");
}

QVariant Preferences::defaultValue(const QString& key)
{
    return defaults().value(key);
}

bool Preferences::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QVariant Preferences::value(const QString& key) const
{
    return m_settings->value(key, defaultValue(key));
}

void Preferences::setValue(const QString& key, const QVariant& value)
{
    if (m_settings->contains(key)) {
        // The INI file gives plain values back as text.
        const QVariant stored = m_settings->value(key);
        if (stored == value || (stored.typeId() == QMetaType::QString && stored.toString() == value.toString()))
            return;
    }
    m_settings->setValue(key, value);
    m_settings->sync();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString& key)
{
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    m_settings->sync();
    Q_EMIT changed(key);
}

void Preferences::clear()
{
    const QStringList keys = m_settings->allKeys();
    m_settings->clear();
    m_settings->sync();
    for (const QString& key : keys)
        Q_EMIT changed(key);
}

QString Preferences::filePath() const
{
    return m_settings->fileName();
}
