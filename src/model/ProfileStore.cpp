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
    if (stored.typeId() == QMetaType::QByteArray) {
        if (!BusinessProfile::fromJSON(stored.toByteArray()))
            keepAside(stored.toByteArray(), QStringLiteral("json"));
        return;
    }
    // Text or a list (a hand-edited file) has lost its quoting in the reading: the settings
    // file as it stands is the only exact copy.
    QFile file(preferences.filePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            keepAside(bytes, QStringLiteral("conf"));
            return;
        }
    }
    m_unreadableCopyError = file.errorString();
}

void ProfileStore::keepAside(const QByteArray& stored, const QString& suffix)
{
    // The next edit writes the defaults over the stored profile; a copy keeps the user's details.
    const QString folder = AppPaths::dataFolder();
    QDir().mkpath(folder);
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("profile-unreadable-*.") + suffix}, QDir::Files, QDir::Name);
    for (const QString& name : copies) {
        QFile copy(folder + QLatin1Char('/') + name);
        // Kept (and told) once already.
        if (copy.size() == stored.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == stored)
            return;
    }
    AtomicFile file(folder + QStringLiteral("/profile-unreadable-") + QDate::currentDate().toString(Qt::ISODate) +
                    QLatin1Char('.') + suffix);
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
