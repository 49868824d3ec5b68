#include "model/ProfileStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Preferences.h"

#include <QDate>
#include <QDir>
#include <QFile>

ProfileStore::ProfileStore(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_profile(loadBusinessProfile(preferences))
{
    if (!preferences.contains(PreferenceKey::businessProfile))
        return;
    const QVariant stored = preferences.value(PreferenceKey::businessProfile);
    const QByteArray bytes =
        stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : stored.toString().toUtf8();
    if (stored.typeId() != QMetaType::QByteArray || !BusinessProfile::fromJSON(bytes))
        keepAside(bytes);
}

void ProfileStore::keepAside(const QByteArray& stored)
{
    // The next edit writes the defaults over the stored profile; a copy keeps the user's details.
    const QString folder = AppPaths::dataFolder();
    QDir().mkpath(folder);
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("profile-unreadable-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : copies) {
        QFile copy(folder + QLatin1Char('/') + name);
        // Kept (and told) once already.
        if (copy.size() == stored.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == stored)
            return;
    }
    AtomicFile file(folder + QStringLiteral("/profile-unreadable-") + QDate::currentDate().toString(Qt::ISODate)
                    + QStringLiteral(".json"));
    if (file.open() && file.write(stored) && file.commitWithoutReplacing())
        m_unreadableCopy = file.path();
    else
        m_unreadableCopyError = file.errorString();
}

void ProfileStore::setProfile(const BusinessProfile& profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    saveBusinessProfile(m_profile, m_preferences);
    Q_EMIT profileChanged();
}
