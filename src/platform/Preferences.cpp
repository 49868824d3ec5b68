#include "platform/Preferences.h"

#include <QStandardPaths>
#include <array>
#include <optional>

namespace {

struct KeyInfo
{
    PreferenceKey key;
    const char16_t* name;
    QVariant defaultValue;
};

const std::array<KeyInfo, 10>& keys()
{
    static const std::array<KeyInfo, 10> table{{
        {PreferenceKey::businessProfile, u"businessProfile", QVariant()},
        {PreferenceKey::mainSection, u"mainSection", QStringLiteral("Timesheet")},
        {PreferenceKey::didOnboard, u"didOnboard", false},
        {PreferenceKey::hideGettingStarted, u"hideGettingStarted", false},
        {PreferenceKey::menuBarStyle, u"menuBarStyle", QStringLiteral("time")},
        {PreferenceKey::appearance, u"appearance", QStringLiteral("system")},
        {PreferenceKey::weeklyGoalHours, u"weeklyGoalHours", 0},
        {PreferenceKey::timesheetRange, u"timesheetRange", QStringLiteral("This Week")},
        {PreferenceKey::timesheetUnbilledOnly, u"timesheetUnbilledOnly", false},
        {PreferenceKey::automaticallyDownloadsUpdates, u"automaticallyDownloadsUpdates", false},
    }};
    return table;
}

const KeyInfo& info(PreferenceKey key)
{
    const KeyInfo& entry = keys()[static_cast<size_t>(key)];
    Q_ASSERT(entry.key == key);
    return entry;
}

std::optional<PreferenceKey> keyNamed(const QString& name)
{
    for (const KeyInfo& entry : keys()) {
        if (name == QStringView(entry.name))
            return entry.key;
    }
    return std::nullopt;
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
    return namedFilePath(QStringLiteral("Pellwick"));
}

QString Preferences::namedFilePath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pellwick/") +
           name + QStringLiteral(".conf");
}

QString Preferences::name(PreferenceKey key)
{
    return QString::fromUtf16(info(key).name);
}

QVariant Preferences::defaultValue(PreferenceKey key)
{
    return info(key).defaultValue;
}

bool Preferences::contains(PreferenceKey key) const
{
    return m_settings->contains(name(key));
}

QVariant Preferences::value(PreferenceKey key) const
{
    return m_settings->value(name(key), defaultValue(key));
}

void Preferences::setValue(PreferenceKey key, const QVariant& value)
{
    const QString stored = name(key);
    if (m_settings->contains(stored) && sameStoredValue(m_settings->value(stored), value))
        return;
    m_settings->setValue(stored, value);
    syncAndCheck();
    Q_EMIT changed(key);
}

void Preferences::remove(PreferenceKey key)
{
    const QString stored = name(key);
    if (!m_settings->contains(stored))
        return;
    m_settings->remove(stored);
    syncAndCheck();
    Q_EMIT changed(key);
}

void Preferences::clear()
{
    const QStringList names = m_settings->allKeys();
    m_settings->clear();
    syncAndCheck();
    for (const QString& stored : names) {
        if (const std::optional<PreferenceKey> key = keyNamed(stored))
            Q_EMIT changed(*key);
    }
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
