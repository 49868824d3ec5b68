#pragma once

#include "model/BusinessProfile.h"

#include <QObject>

class Preferences;

// The one observable holder of the business profile. Assigning a different profile writes it to
// the preferences at once; assigning an equal one neither notifies nor writes.
class ProfileStore : public QObject
{
    Q_OBJECT

public:
    // Loads the profile stored in `preferences`, which must outlive the store.
    explicit ProfileStore(Preferences& preferences, QObject* parent = nullptr);

    const BusinessProfile& profile() const { return m_profile; }
    // Where a stored profile that did not read was copied at creation, before anything could
    // write over it; empty when there was none or it had been kept before.
    QString unreadableCopy() const { return m_unreadableCopy; }
    // Why that copy could not be made, or empty.
    QString unreadableCopyError() const { return m_unreadableCopyError; }
    void setProfile(const BusinessProfile& profile);
    Preferences& preferences() const { return m_preferences; }

Q_SIGNALS:
    void profileChanged();

private:
    // Copies `stored` into the data folder as profile-unreadable-<date>.<suffix>.
    void keepAside(const QByteArray& stored, const QString& suffix);

    Preferences& m_preferences;
    BusinessProfile m_profile;
    QString m_unreadableCopy;
    QString m_unreadableCopyError;
};
