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

// Whether writing `value` would leave what is stored as it is. The INI file gives plain values
// back as text ("true", "5"); bytes stay bytes, so bytes replacing equal text are still written.
bool sameStoredValue(const QVariant& stored, const QVariant& value)
{
    if (stored.typeId() == value.typeId())
        return stored == value;
    return stored.typeId() == QMetaType::QString && value.typeId() != QMetaType::QByteArray &&
           stored.toString() == value.toString();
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
    if (m_settings->contains(key) && sameStoredValue(m_settings->value(key), value))
        return;
    m_settings->setValue(key, value);
    syncAndCheck();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString& key)
{
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    syncAndCheck();
    Q_EMIT changed(key);
}

void Preferences::clear()
{
    const QStringList keys = m_settings->allKeys();
    m_settings->clear();
    syncAndCheck();
    for (const QString& key : keys)
        Q_EMIT changed(key);
}

void Preferences::syncAndCheck()
{
    m_settings->sync();
    // QSettings keeps its first error for the life of the object, so the report does too.
    if (m_settings->status() == QSettings::NoError || !m_writeError.isEmpty())
        return;
    m_writeError = QStringLiteral("the settings file %1 can't be written.").arg(m_settings->fileName());
    Q_EMIT writeErrorChanged();
}

QString Preferences::filePath() const
{
    return m_settings->fileName();
}
